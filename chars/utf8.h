#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dirweave {

/// Appends the UTF-8 form of `character` (at most U+10FFFF) to `out`.
void AppendUtf8(std::string& out, char32_t character);

/// True when every byte of `text` from 128 on belongs to a complete character by the rules of
/// Utf8Reader; plain ASCII is well-formed too.
bool IsWellFormedUtf8(std::string_view text);

/// Assembles Unicode characters from UTF-8 bytes fed one at a time. Rejects stray continuation
/// bytes, bytes that cannot occur (C0, C1, F5-FF), overlong forms, surrogates and values past
/// U+10FFFF.
class Utf8Reader {
 public:
  enum class Step {
    kNeedMore,  ///< the byte was taken; the character is not complete yet
    kComplete,  ///< the byte completed `character()`
    kInvalid,   ///< the byte (with any bytes before it) is no character; it was taken
    kBroken,    ///< the bytes before were an unfinished character; this byte was NOT taken
  };

  /// Takes the next byte. For bytes below 0x80 outside a character, kComplete.
  Step Feed(std::uint8_t byte);
  /// The character that the last kComplete finished.
  char32_t character() const { return character_; }
  /// True while a character has begun and is not complete.
  bool Pending() const { return remaining_ > 0; }
  /// Forgets an unfinished character.
  void Reset() { remaining_ = 0; }

 private:
  Step Start(std::uint8_t byte);

  char32_t character_ = 0;
  char32_t minimum_ = 0;
  int remaining_ = 0;
};

}  // namespace dirweave
