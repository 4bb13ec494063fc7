#include "host/modified_typing_key.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace dirweave {
namespace {

Key Of(KeyKind kind) { return Key::Of(kind); }
Key Byte(int byte) { return KeyForByte(static_cast<std::uint8_t>(byte)); }

TEST(ModifiedTypingKey, CtrlAndAltFollowThePcKeyboard) {
  struct Case {
    const char* what;
    char typed;
    bool ctrl;
    bool alt;
    Key key;
  };
  const Case cases[] = {
      {"Ctrl+a", 'a', true, false, Byte(1)},
      {"Ctrl+A", 'A', true, false, Byte(1)},
      {"Ctrl+z", 'z', true, false, Byte(26)},
      {"Ctrl+@", '@', true, false, Byte(0)},
      {"Ctrl+[", '[', true, false, Byte(27)},
      {"Ctrl+_", '_', true, false, Byte(31)},
      {"Ctrl+` (past the control row)", '`', true, false, Of(KeyKind::kOther)},
      {"Ctrl+? (before it)", '?', true, false, Of(KeyKind::kOther)},
      {"Ctrl+2", '2', true, false, Byte(0)},
      {"Ctrl+Space", ' ', true, false, Byte(0)},
      {"Ctrl+6", '6', true, false, Byte(30)},
      {"Ctrl+minus", '-', true, false, Byte(31)},
      {"Ctrl+1", '1', true, false, Of(KeyKind::kOther)},
      {"Ctrl+=", '=', true, false, Of(KeyKind::kOther)},
      {"Ctrl with no character", '\0', true, false, Of(KeyKind::kOther)},
      {"Alt+a", 'a', false, true, Of(KeyKind::kRefused)},
      {"Alt+Z", 'Z', false, true, Of(KeyKind::kRefused)},
      {"Alt+0", '0', false, true, Of(KeyKind::kRefused)},
      {"Alt+9", '9', false, true, Of(KeyKind::kRefused)},
      {"Alt+minus", '-', false, true, Of(KeyKind::kRefused)},
      {"Alt+=", '=', false, true, Of(KeyKind::kRefused)},
      {"Alt+comma", ',', false, true, Of(KeyKind::kOther)},
      {"Alt+[", '[', false, true, Of(KeyKind::kOther)},
      {"Alt+Space", ' ', false, true, Of(KeyKind::kOther)},
      {"Alt wins over Ctrl: Ctrl+Alt+a", 'a', true, true, Of(KeyKind::kRefused)},
      {"Alt wins over Ctrl: Ctrl+Alt+2", '2', true, true, Of(KeyKind::kRefused)},
      {"Alt wins over Ctrl: Ctrl+Alt+[", '[', true, true, Of(KeyKind::kOther)},
      {"neither held", 'a', false, false, Of(KeyKind::kOther)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyForModifiedTypingKey(static_cast<std::uint8_t>(c.typed), c.ctrl, c.alt), c.key)
        << c.what;
  }
}

}  // namespace
}  // namespace dirweave
