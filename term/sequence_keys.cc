#include "term/sequence_keys.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace dirweave {

namespace {

/// The keys that escape sequences stand for, before the modifiers are applied.
enum class Base {
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kInsert,
  kDelete,
  kPageUp,
  kPageDown,
  kBackTab,
  kFunction,
  kKeypadCentre,
  kUnknown,
};

// Modifier bits as xterm numbers them: the parameter is 1 plus their sum.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;

struct Decoded {
  Base base = Base::kUnknown;
  int modifiers = 0;
};

/// The numbers of a parameter string such as "1;5"; an empty field is -1. Nothing for a
/// private marker or an intermediate byte (mouse and report sequences are never asked for).
std::optional<std::vector<int>> Numbers(std::string_view parameters) {
  std::vector<int> numbers{-1};
  for (char c : parameters) {
    if (c == ';') {
      numbers.push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& number = numbers.back();
      number = std::min(9999, (number < 0 ? 0 : number * 10) + (c - '0'));
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

/// The modifier bits of an xterm modifier parameter (2 Shift, 3 Alt, 5 Ctrl, ...).
int ModifierBits(int parameter) { return parameter > 1 ? parameter - 1 : 0; }

int At(const std::vector<int>& numbers, std::size_t index) {
  return index < numbers.size() ? numbers[index] : -1;
}

/// ESC [ n ~ and rxvt's ESC [ n ^ (Ctrl), ESC [ n $ (Shift), ESC [ n @ (Ctrl+Shift).
Base TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return Base::kHome;
    case 2:
      return Base::kInsert;
    case 3:
      return Base::kDelete;
    case 4:
    case 8:
      return Base::kEnd;
    case 5:
      return Base::kPageUp;
    case 6:
      return Base::kPageDown;
    default:
      break;
  }
  // F1-F5 are 11-15, F6-F10 17-21, F11 and F12 23 and 24; 25-34 (with gaps) are what the Linux
  // console and rxvt send for the shifted function keys.
  const bool function = (number >= 11 && number <= 15) || (number >= 17 && number <= 21) ||
                        (number >= 23 && number <= 26) || (number >= 28 && number <= 29) ||
                        (number >= 31 && number <= 34);
  return function ? Base::kFunction : Base::kUnknown;
}

Decoded Tilde(const std::vector<int>& numbers, char final) {
  Decoded decoded{TildeKey(At(numbers, 0)), ModifierBits(At(numbers, 1))};
  if (final == '^') decoded.modifiers |= kCtrl;
  if (final == '$') decoded.modifiers |= kShift;
  if (final == '@') decoded.modifiers |= kCtrl | kShift;
  if (decoded.base == Base::kFunction && At(numbers, 0) >= 25) decoded.modifiers |= kShift;
  return decoded;
}

/// The keys of the letter finals shared by CSI and SS3.
Base LetterKey(char final) {
  switch (final) {
    case 'A':
      return Base::kUp;
    case 'B':
      return Base::kDown;
    case 'C':
      return Base::kRight;
    case 'D':
      return Base::kLeft;
    case 'H':
      return Base::kHome;
    case 'F':
      return Base::kEnd;
    case 'E':
    case 'G':
      return Base::kKeypadCentre;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return Base::kFunction;
    default:
      return Base::kUnknown;
  }
}

/// rxvt's lower-case arrows: ESC [ a-d with Shift, ESC O a-d with Ctrl.
Base RxvtArrow(char final) {
  switch (final) {
    case 'a':
      return Base::kUp;
    case 'b':
      return Base::kDown;
    case 'c':
      return Base::kRight;
    case 'd':
      return Base::kLeft;
    default:
      return Base::kUnknown;
  }
}

Decoded Csi(const std::vector<int>& numbers, char final) {
  if (final == '~' || final == '^' || final == '$' || final == '@') return Tilde(numbers, final);
  const int modifiers = ModifierBits(At(numbers, 1));
  if (final == 'Z') return Decoded{Base::kBackTab, modifiers};
  if (RxvtArrow(final) != Base::kUnknown) return Decoded{RxvtArrow(final), kShift};
  return Decoded{LetterKey(final), modifiers};
}

Decoded Ss3(const std::vector<int>& numbers, char final) {
  // Older forms put the modifier alone (ESC O 5 D) or last (ESC O 1 ; 5 D).
  const int modifiers = ModifierBits(numbers.back());
  if (RxvtArrow(final) != Base::kUnknown) return Decoded{RxvtArrow(final), kCtrl};
  return Decoded{LetterKey(final), modifiers};
}

/// What the keypad types in application mode (ESC O M, ESC O j-y, ESC O X), or 0.
char KeypadCharacter(char final) {
  constexpr std::string_view kFinals = "jklmnopqrstuvwxyX";
  constexpr std::string_view kTyped = "*+,-./0123456789=";
  const std::size_t at = kFinals.find(final);
  return at == std::string_view::npos ? '\0' : kTyped[at];
}

Key Of(KeyKind kind) { return Key::Of(kind); }

Key FunctionKey(int modifiers) { return Of(modifiers != 0 ? KeyKind::kRefused : KeyKind::kSilent); }

Key CtrlKey(Base base) {
  switch (base) {
    case Base::kLeft:
      return Of(KeyKind::kWordLeft);
    case Base::kRight:
      return Of(KeyKind::kWordRight);
    case Base::kEnd:
      return Of(KeyKind::kDeleteToEnd);
    case Base::kHome:
    case Base::kPageUp:
    case Base::kPageDown:
      return Of(KeyKind::kRefused);
    default:
      return Of(KeyKind::kOther);
  }
}

Key PlainKey(Base base) {
  switch (base) {
    case Base::kLeft:
      return Of(KeyKind::kLeft);
    case Base::kRight:
      return Of(KeyKind::kRight);
    case Base::kHome:
      return Of(KeyKind::kHome);
    case Base::kEnd:
      return Of(KeyKind::kEnd);
    case Base::kInsert:
      return Of(KeyKind::kInsert);
    case Base::kDelete:
      return Of(KeyKind::kDelete);
    case Base::kUp:
    case Base::kDown:
    case Base::kPageUp:
    case Base::kPageDown:
    case Base::kBackTab:
      return Of(KeyKind::kRefused);
    default:
      return Of(KeyKind::kOther);
  }
}

/// The editor's key for a decoded key. Alt wins over Ctrl, and Ctrl over Shift, as on a PC.
Key KeyFor(const Decoded& decoded) {
  if (decoded.base == Base::kFunction) return FunctionKey(decoded.modifiers);
  if ((decoded.modifiers & (kAlt | kMeta)) != 0) return Of(KeyKind::kOther);
  if ((decoded.modifiers & kCtrl) != 0) return CtrlKey(decoded.base);
  if (decoded.base == Base::kBackTab) return Of(KeyKind::kRefused);
  if ((decoded.modifiers & kShift) != 0) return Of(KeyKind::kOther);
  return PlainKey(decoded.base);
}

Decoded LinuxFunction(char final) {
  return Decoded{final >= 'A' && final <= 'E' ? Base::kFunction : Base::kUnknown, 0};
}

}  // namespace

Key KeyForSequence(SequenceKind kind, std::string_view parameters, char final, bool alt) {
  const std::optional<std::vector<int>> numbers = Numbers(parameters);
  if (!numbers) return Of(KeyKind::kOther);
  if (kind == SequenceKind::kSs3 && parameters.empty()) {
    if (final == 'M') return Of(alt ? KeyKind::kOther : KeyKind::kEnter);
    if (const char typed = KeypadCharacter(final); typed != '\0') {
      return alt ? Of(KeyKind::kOther) : Key::Char(static_cast<std::uint8_t>(typed));
    }
  }
  Decoded decoded;
  switch (kind) {
    case SequenceKind::kCsi:
      decoded = Csi(*numbers, final);
      break;
    case SequenceKind::kSs3:
      decoded = Ss3(*numbers, final);
      break;
    case SequenceKind::kLinuxFunction:
      decoded = LinuxFunction(final);
      break;
  }
  if (alt) decoded.modifiers |= kAlt;
  return KeyFor(decoded);
}

Key KeyForAltByte(std::uint8_t byte) {
  const bool letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
  const bool digit = byte >= '0' && byte <= '9';
  return Of(letter || digit || byte == '-' || byte == '=' ? KeyKind::kRefused : KeyKind::kOther);
}

}  // namespace dirweave
