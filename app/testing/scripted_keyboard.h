#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "errors/error_numbers.h"
#include "errors/program_stop.h"
#include "errors/run_error.h"
#include "screen/key.h"

namespace dirweave::test {

/// A keyboard that hands out a script of keys in order. When the script runs out it raises
/// RunError 62, as redirected input does when it ends. A scripted stop makes ReadKey throw
/// ProgramStop, as a stop request from outside does. DiscardTypeAhead drops the rest of the
/// script (the keys typed ahead) and is counted.
class ScriptedKeyboard : public Keyboard {
 public:
  /// Adds one key.
  ScriptedKeyboard& Press(Key key) {
    script_.push_back(key);
    return *this;
  }
  /// Adds `count` keys of `kind`.
  ScriptedKeyboard& Press(KeyKind kind, int count = 1) {
    for (int i = 0; i < count; ++i) Press(Key::Of(kind));
    return *this;
  }
  /// Adds one kCharacter key for every byte of `text` (control bytes too).
  ScriptedKeyboard& Type(std::string_view text) {
    for (char c : text) Press(Key::Char(static_cast<std::uint8_t>(c)));
    return *this;
  }
  /// Type(text), then Enter.
  ScriptedKeyboard& Line(std::string_view text) { return Type(text).Press(KeyKind::kEnter); }
  /// Adds the key KeyForByte gives for every byte of `bytes`, as redirected input does.
  ScriptedKeyboard& Bytes(std::string_view bytes) {
    for (char c : bytes) Press(KeyForByte(static_cast<std::uint8_t>(c)));
    return *this;
  }
  /// Adds a script written as text: each byte types itself, except that "{Name}" stands for a
  /// key by name (Enter, Left, Right, WordLeft, WordRight, Home, End, CtrlEnd, Esc, CtrlJ,
  /// Backspace, Del, Tab, Ins, Break, F1, Up, Other) and "{{" types one "{".
  /// "ab{Left}{Del}{Enter}" types a and b, moves left, deletes b and ends the line.
  ScriptedKeyboard& Script(std::string_view script) {
    while (!script.empty()) {
      const std::size_t brace = script.find('{');
      Type(script.substr(0, brace));
      if (brace == std::string_view::npos) break;
      script.remove_prefix(brace + 1);
      if (!script.empty() && script.front() == '{') {
        Type("{");
        script.remove_prefix(1);
        continue;
      }
      const std::size_t close = script.find('}');
      if (close == std::string_view::npos) throw std::invalid_argument("unclosed key name");
      Press(NamedKey(script.substr(0, close)));
      script.remove_prefix(close + 1);
    }
    return *this;
  }

  /// The key of a name used in Script.
  static Key NamedKey(std::string_view name) {
    static const std::pair<const char*, KeyKind> kNames[] = {
        {"Enter", KeyKind::kEnter},
        {"Left", KeyKind::kLeft},
        {"Right", KeyKind::kRight},
        {"WordLeft", KeyKind::kWordLeft},
        {"WordRight", KeyKind::kWordRight},
        {"Home", KeyKind::kHome},
        {"End", KeyKind::kEnd},
        {"CtrlEnd", KeyKind::kDeleteToEnd},
        {"Esc", KeyKind::kEscape},
        {"CtrlJ", KeyKind::kCtrlEnter},
        {"Backspace", KeyKind::kBackspace},
        {"Del", KeyKind::kDelete},
        {"Tab", KeyKind::kTab},
        {"Ins", KeyKind::kInsert},
        {"Break", KeyKind::kBreak},
        {"F1", KeyKind::kSilent},
        {"Up", KeyKind::kRefused},
        {"Other", KeyKind::kOther},
    };
    for (const auto& [known, kind] : kNames) {
      if (name == known) return Key::Of(kind);
    }
    throw std::invalid_argument("unknown key name: " + std::string(name));
  }

  /// Adds a stop request from outside: the ReadKey that reaches it throws ProgramStop.
  ScriptedKeyboard& Stop() {
    script_.push_back(std::nullopt);
    return *this;
  }

  Key ReadKey() override {
    if (script_.empty()) throw RunError(error_number::kInputPastEnd);
    const std::optional<Key> next = script_.front();
    script_.pop_front();
    ++keysRead_;
    if (!next) throw ProgramStop{};
    return *next;
  }

  void DiscardTypeAhead() override {
    ++discards_;
    script_.clear();
  }

  void FormDone() override { ++formDones_; }

  /// Keys (and stops) handed out so far.
  int KeysRead() const { return keysRead_; }
  /// Keys still in the script.
  int KeysLeft() const { return static_cast<int>(script_.size()); }
  /// How often DiscardTypeAhead was called.
  int Discards() const { return discards_; }
  /// How often FormDone was called.
  int FormDones() const { return formDones_; }

 private:
  std::deque<std::optional<Key>> script_;
  int keysRead_ = 0;
  int discards_ = 0;
  int formDones_ = 0;
};

}  // namespace dirweave::test
