#include "host/sequence_keys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/code_point_keys.h"
#include "screen/pc_keys.h"

namespace dirweave {

namespace {

// Modifier bits as xterm numbers them: the parameter is 1 plus their sum.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;

/// Larger numbers stop growing here: past every key number kitty uses (up to 57427).
constexpr int kLargestNumber = 999999;

struct Decoded {
  PcKey base = PcKey::kUnknown;
  int modifiers = 0;
};

/// The numbers of a parameter string such as "1;5"; an empty field is -1, and of a field with
/// parts ("5:1", kitty's modifiers and event type) only the first part counts. Nothing for a
/// private marker or an intermediate byte (mouse and report sequences are never asked for).
std::optional<std::vector<int>> Numbers(std::string_view parameters) {
  std::vector<int> numbers{-1};
  bool laterPart = false;
  for (char c : parameters) {
    if (c == ';') {
      numbers.push_back(-1);
      laterPart = false;
    } else if (c == ':') {
      laterPart = true;
    } else if (laterPart && c >= '0' && c <= '9') {
      continue;
    } else if (c >= '0' && c <= '9') {
      int& number = numbers.back();
      number = std::min(kLargestNumber, (number < 0 ? 0 : number * 10) + (c - '0'));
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
PcKey TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return PcKey::kHome;
    case 2:
      return PcKey::kInsert;
    case 3:
      return PcKey::kDelete;
    case 4:
    case 8:
      return PcKey::kEnd;
    case 5:
      return PcKey::kPageUp;
    case 6:
      return PcKey::kPageDown;
    default:
      break;
  }
  // F1-F5 are 11-15, F6-F10 17-21, F11 and F12 23 and 24; 25-34 (with gaps) are what the Linux
  // console and rxvt send for the shifted function keys.
  const bool function = (number >= 11 && number <= 15) || (number >= 17 && number <= 21) ||
                        (number >= 23 && number <= 26) || (number >= 28 && number <= 29) ||
                        (number >= 31 && number <= 34);
  return function ? PcKey::kFunction : PcKey::kUnknown;
}

Decoded Tilde(const std::vector<int>& numbers, char final) {
  Decoded decoded{TildeKey(At(numbers, 0)), ModifierBits(At(numbers, 1))};
  if (final == '^') decoded.modifiers |= kCtrl;
  if (final == '$') decoded.modifiers |= kShift;
  if (final == '@') decoded.modifiers |= kCtrl | kShift;
  if (decoded.base == PcKey::kFunction && At(numbers, 0) >= 25) decoded.modifiers |= kShift;
  return decoded;
}

/// The keys of the letter finals shared by CSI and SS3.
PcKey LetterKey(char final) {
  switch (final) {
    case 'A':
      return PcKey::kUp;
    case 'B':
      return PcKey::kDown;
    case 'C':
      return PcKey::kRight;
    case 'D':
      return PcKey::kLeft;
    case 'H':
      return PcKey::kHome;
    case 'F':
      return PcKey::kEnd;
    case 'E':
    case 'G':
      return PcKey::kKeypadCentre;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return PcKey::kFunction;
    default:
      return PcKey::kUnknown;
  }
}

/// rxvt's lower-case arrows: ESC [ a-d with Shift, ESC O a-d with Ctrl.
PcKey RxvtArrow(char final) {
  switch (final) {
    case 'a':
      return PcKey::kUp;
    case 'b':
      return PcKey::kDown;
    case 'c':
      return PcKey::kRight;
    case 'd':
      return PcKey::kLeft;
    default:
      return PcKey::kUnknown;
  }
}

/// The keys kitty numbers past the Unicode characters (in the private use area), and the
/// control characters that stand for Enter, Tab, Esc and Backspace.
PcKey FunctionalKey(int code) {
  constexpr int kPause = 57362;
  constexpr int kKeypadEnter = 57414;
  constexpr int kKeypadLeft = 57417;
  constexpr std::array<PcKey, 11> kKeypadKeys = {
      PcKey::kLeft,   PcKey::kRight,    PcKey::kUp,           PcKey::kDown,
      PcKey::kPageUp, PcKey::kPageDown, PcKey::kHome,         PcKey::kEnd,
      PcKey::kInsert, PcKey::kDelete,   PcKey::kKeypadCentre,
  };
  switch (code) {
    case 13:
    case kKeypadEnter:
      return PcKey::kEnter;
    case 9:
      return PcKey::kTab;
    case 27:
      return PcKey::kEscape;
    case 8:
    case 127:
      return PcKey::kBackspace;
    case kPause:
      return PcKey::kPause;
    default:
      break;
  }
  if (code >= kKeypadLeft && code < kKeypadLeft + static_cast<int>(kKeypadKeys.size())) {
    return kKeypadKeys[static_cast<std::size_t>(code - kKeypadLeft)];
  }
  return PcKey::kUnknown;
}

Decoded Csi(const std::vector<int>& numbers, char final) {
  if (final == '~' || final == '^' || final == '$' || final == '@') return Tilde(numbers, final);
  const int modifiers = ModifierBits(At(numbers, 1));
  if (final == 'Z') return Decoded{PcKey::kBackTab, modifiers};
  if (RxvtArrow(final) != PcKey::kUnknown) return Decoded{RxvtArrow(final), kShift};
  return Decoded{LetterKey(final), modifiers};
}

Decoded Ss3(const std::vector<int>& numbers, char final) {
  // Older forms put the modifier alone (ESC O 5 D) or last (ESC O 1 ; 5 D).
  const int modifiers = ModifierBits(numbers.back());
  if (RxvtArrow(final) != PcKey::kUnknown) return Decoded{RxvtArrow(final), kCtrl};
  if (final == 'M') return Decoded{PcKey::kEnter, modifiers};
  const PcKey base = LetterKey(final);
  // The run keeps normal cursor keys, so a bare ESC O arrow is PuTTY's Ctrl+arrow: its Ctrl
  // sends the other cursor-key form.
  const bool arrow =
      base == PcKey::kUp || base == PcKey::kDown || base == PcKey::kLeft || base == PcKey::kRight;
  if (arrow && numbers.back() < 0) return Decoded{base, kCtrl};
  return Decoded{base, modifiers};
}

/// What kitty's keypad keys 57399-57416 type (0-9 . / * - +, Enter, = and ,); nothing for
/// the others (Enter is not typed: it is a key of its own).
std::optional<char> KittyKeypadCharacter(int code) {
  constexpr int kKeypadZero = 57399;
  constexpr std::string_view kTyped = "0123456789./*-+ =,";
  const int at = code - kKeypadZero;
  if (at < 0 || at >= static_cast<int>(kTyped.size())) return std::nullopt;
  const char typed = kTyped[static_cast<std::size_t>(at)];
  if (typed == ' ') return std::nullopt;
  return typed;
}

/// What the keypad types in application mode (ESC O M, ESC O j-y, ESC O X), or 0.
char KeypadCharacter(char final) {
  constexpr std::string_view kFinals = "jklmnopqrstuvwxyX";
  constexpr std::string_view kTyped = "*+,-./0123456789=";
  const std::size_t at = kFinals.find(final);
  return at == std::string_view::npos ? '\0' : kTyped[at];
}

Key Of(KeyKind kind) { return Key::Of(kind); }

/// The editor's key for a decoded key. Bits beyond the four modifiers are the lock keys.
Key KeyFor(const Decoded& decoded) {
  const int m = decoded.modifiers;
  return KeyForPcKey(decoded.base,
                     PcModifiers{(m & kShift) != 0, (m & kCtrl) != 0, (m & (kAlt | kMeta)) != 0,
                                 (m & ~(kShift | kAlt | kCtrl | kMeta)) != 0});
}

Decoded LinuxFunction(char final) {
  return Decoded{final >= 'A' && final <= 'E' ? PcKey::kFunction : PcKey::kUnknown, 0};
}

/// kitty's ESC [ code ; modifiers u and xterm's ESC [ 27 ; modifiers ; code ~: a key by its
/// number, Unicode for the keys that type.
Key KeyForCodedKey(const std::vector<int>& numbers, char final, bool alt) {
  const bool kitty = final == 'u';
  const int code = At(numbers, kitty ? 0 : 2);
  int modifiers = ModifierBits(At(numbers, 1));
  if (alt) modifiers |= kAlt;
  const PcKey base = FunctionalKey(code);
  if (base != PcKey::kUnknown) return KeyFor(Decoded{base, modifiers});
  if (const std::optional<char> typed = KittyKeypadCharacter(code)) {
    return modifiers == 0 ? Key::Char(static_cast<std::uint8_t>(*typed)) : Of(KeyKind::kOther);
  }
  return KeyForCodePoint(code, (modifiers & kShift) != 0, (modifiers & kCtrl) != 0,
                         (modifiers & (kAlt | kMeta)) != 0);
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
  if (kind == SequenceKind::kCsi && (final == 'u' || (final == '~' && At(*numbers, 0) == 27))) {
    return KeyForCodedKey(*numbers, final, alt);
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

}  // namespace dirweave
