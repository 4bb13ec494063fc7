#pragma once

#include <cstdint>

namespace dirweave {

/// What a key does in the field editor. Keys that do the same thing (Left arrow and Ctrl+],
/// Home and Ctrl+K, ...) arrive as the same kind.
enum class KeyKind {
  kEnter,        ///< Enter, Ctrl+M
  kLeft,         ///< Left arrow, Ctrl+]
  kRight,        ///< Right arrow, Ctrl+backslash
  kWordLeft,     ///< Ctrl+Left arrow, Ctrl+B
  kWordRight,    ///< Ctrl+Right arrow, Ctrl+F
  kHome,         ///< Home, Ctrl+K
  kEnd,          ///< End, Ctrl+N
  kDeleteToEnd,  ///< Ctrl+End, Ctrl+E
  kEscape,       ///< Esc, Ctrl+U
  kCtrlEnter,    ///< Ctrl+J, Ctrl+Enter: does nothing but leave insert mode
  kBackspace,    ///< Backspace, Ctrl+H
  kDelete,       ///< Del
  kTab,          ///< Tab, Ctrl+I
  kInsert,       ///< Ins, Ctrl+R
  kBreak,        ///< Ctrl+C, Ctrl+Break
  kSilent,       ///< F1-F12, Ctrl+T: nothing
  kRefused,      ///< keys that only sound the bell (Up, Down, PgUp, Alt+letter, ...)
  kCharacter,    ///< types `character` (1-255)
  kOther,        ///< any other key: nothing
};

/// One key press as the field editor sees it.
struct Key {
  KeyKind kind = KeyKind::kOther;
  std::uint8_t character = 0;  ///< only for kCharacter

  static constexpr Key Of(KeyKind kind) { return Key{kind, 0}; }
  static constexpr Key Char(std::uint8_t character) { return Key{KeyKind::kCharacter, character}; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

/// The key that gives the character `byte` on a PC keyboard: 13 is Enter, 10 Ctrl+J, 8
/// Backspace, 9 Tab, 27 Esc, 3 Ctrl+C, 2 Ctrl+B, and so on; 32-255 type themselves.
/// Used for redirected input, where each byte stands for one key.
Key KeyForByte(std::uint8_t byte);

/// Where the field editor takes its keys from.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  /// Waits for the next key. RunError 62 when redirected input ends. Throws ProgramStop when
  /// the program is asked from outside to stop (not the break key: that is a kBreak key).
  virtual Key ReadKey() = 0;
  /// Drops every key typed ahead and not yet read.
  virtual void DiscardTypeAhead() = 0;
  /// Called once when the last answer is in: no key is read after it. From then on the break
  /// key may reach the program as an interrupt (the file layer notices it).
  virtual void FormDone() {}
};

}  // namespace dirweave
