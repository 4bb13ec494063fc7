/*
 * Runs a table of keys and modifiers through the key mapping and compares the kinds that come
 * back. The rows cover plain keys, each modifier alone, and the combinations where the order of
 * the checks decides.
 */
#include "screen/pc_keys.h"

#include <gtest/gtest.h>

namespace dirweave {
namespace {

struct PcKeyCase {
  // Printed when the case fails, to tell which row of the table it was.
  const char* what;
  PcKey key;
  PcModifiers modifiers;
  KeyKind kind;
};

constexpr PcModifiers kNone{};
// The values are positional, in the order shift, ctrl, alt, locks; reordering the fields of
// PcModifiers would silently change what these constants mean.
constexpr PcModifiers kShift{true, false, false, false};
constexpr PcModifiers kCtrl{false, true, false, false};
constexpr PcModifiers kAlt{false, false, true, false};
constexpr PcModifiers kCtrlAlt{false, true, true, false};
constexpr PcModifiers kLocks{false, false, false, true};
constexpr PcModifiers kShiftLocks{true, false, false, true};

TEST(PcKeys, EachKeyWithItsModifiersDoesWhatItDoesOnAPc) {
  // Some rows differ in one modifier to pin down precedence. Pause gives kOther alone, kBreak with
  // Ctrl, and kOther again with Ctrl and Alt. Tab with a lock stays kTab, and Shift+Tab is
  // refused, but Shift+Tab with a lock gives kOther.
  const PcKeyCase cases[] = {
      {"Left", PcKey::kLeft, kNone, KeyKind::kLeft},
      {"Right", PcKey::kRight, kNone, KeyKind::kRight},
      {"Home", PcKey::kHome, kNone, KeyKind::kHome},
      {"End", PcKey::kEnd, kNone, KeyKind::kEnd},
      {"Ins", PcKey::kInsert, kNone, KeyKind::kInsert},
      {"Del", PcKey::kDelete, kNone, KeyKind::kDelete},
      {"Enter", PcKey::kEnter, kNone, KeyKind::kEnter},
      {"Tab", PcKey::kTab, kNone, KeyKind::kTab},
      {"Esc", PcKey::kEscape, kNone, KeyKind::kEscape},
      {"Backspace", PcKey::kBackspace, kNone, KeyKind::kBackspace},
      {"Up", PcKey::kUp, kNone, KeyKind::kRefused},
      {"PgDn", PcKey::kPageDown, kNone, KeyKind::kRefused},
      {"back tab", PcKey::kBackTab, kNone, KeyKind::kRefused},
      {"keypad 5", PcKey::kKeypadCentre, kNone, KeyKind::kOther},
      {"Pause", PcKey::kPause, kNone, KeyKind::kOther},
      {"F1", PcKey::kFunction, kNone, KeyKind::kSilent},
      {"Shift+F1", PcKey::kFunction, kShift, KeyKind::kRefused},
      {"F1 with a lock", PcKey::kFunction, kLocks, KeyKind::kRefused},
      {"Ctrl+Left", PcKey::kLeft, kCtrl, KeyKind::kWordLeft},
      {"Ctrl+Right", PcKey::kRight, kCtrl, KeyKind::kWordRight},
      {"Ctrl+End", PcKey::kEnd, kCtrl, KeyKind::kDeleteToEnd},
      {"Ctrl+Home", PcKey::kHome, kCtrl, KeyKind::kRefused},
      {"Ctrl+Enter", PcKey::kEnter, kCtrl, KeyKind::kCtrlEnter},
      {"Ctrl+Break", PcKey::kPause, kCtrl, KeyKind::kBreak},
      {"Ctrl+Del", PcKey::kDelete, kCtrl, KeyKind::kOther},
      {"Alt+Left", PcKey::kLeft, kAlt, KeyKind::kOther},
      {"Alt wins over Ctrl", PcKey::kPause, kCtrlAlt, KeyKind::kOther},
      {"Shift+Tab", PcKey::kTab, kShift, KeyKind::kRefused},
      {"Shift+Tab with a lock", PcKey::kTab, kShiftLocks, KeyKind::kOther},
      {"Tab with a lock", PcKey::kTab, kLocks, KeyKind::kTab},
      {"Shift+Left", PcKey::kLeft, kShift, KeyKind::kOther},
      {"Shift+Enter", PcKey::kEnter, kShift, KeyKind::kOther},
  };
  for (const PcKeyCase& c : cases) {
    // Key::Of sets character 0, so the comparison also requires that the mapped key carries no
    // character. EXPECT lets the remaining rows run after a failure.
    EXPECT_EQ(KeyForPcKey(c.key, c.modifiers), Key::Of(c.kind)) << c.what;
  }
}

}  // namespace
}  // namespace dirweave
