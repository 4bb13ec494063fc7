// Tests of the console keyboard and modes with records written into the console's input.

#include "win/console/console_keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "host/console_key_records.h"
#include "win/console/console_modes.h"
#include "win/console/testing/console_buffer.h"

namespace dirweave {
namespace {

/// The console's own input and output, whatever the standard handles are.
class ConsoleKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    output_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(input_, INVALID_HANDLE_VALUE) << "no console";
    FlushConsoleInputBuffer(input_);
  }
  void TearDown() override {
    CloseHandle(input_);
    CloseHandle(output_);
  }

  void Send(const std::vector<ConsoleKeyRecord>& keys) const {
    std::vector<INPUT_RECORD> records;
    for (const ConsoleKeyRecord& key : keys) {
      INPUT_RECORD record{};
      record.EventType = KEY_EVENT;
      record.Event.KeyEvent.bKeyDown = key.keyDown ? TRUE : FALSE;
      record.Event.KeyEvent.wRepeatCount = key.repeatCount;
      record.Event.KeyEvent.wVirtualKeyCode = key.virtualKey;
      record.Event.KeyEvent.uChar.UnicodeChar = static_cast<WCHAR>(key.character);
      record.Event.KeyEvent.dwControlKeyState = key.controlKeys;
      records.push_back(record);
    }
    DWORD written = 0;
    WriteConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &written);
    ASSERT_EQ(written, records.size());
  }

  DWORD InputMode() const {
    DWORD mode = 0;
    GetConsoleMode(input_, &mode);
    return mode;
  }

  DWORD Waiting() const {
    DWORD count = 0;
    GetNumberOfConsoleInputEvents(input_, &count);
    return count;
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE output_ = INVALID_HANDLE_VALUE;
};

StopCause NoEvent() { return StopCause::kNone; }

TEST_F(ConsoleKeyboardTest, RecordsBecomeTheKeysOfThePcKeyboard) {
  ConsoleModes modes(input_, output_);
  modes.EnterForm();
  ConsoleKeyboard keyboard(input_, modes, nullptr, NoEvent);
  Send({{true, 1, virtual_key::kLeft, 0, 0, 0},
        {false, 1, virtual_key::kLeft, 0, 0, 0},
        {true, 1, virtual_key::kShift, 0, 0, console_control::kShift},
        {true, 2, 'A', 0, u'a', 0},
        {true, 1, 'C', 0, 3, console_control::kLeftCtrl},
        {true, 1, virtual_key::kCancel, 0, 0, console_control::kLeftCtrl}});
  const std::vector<Key> expected{Key::Of(KeyKind::kLeft), Key::Char('a'), Key::Char('a'),
                                  Key::Of(KeyKind::kBreak), Key::Of(KeyKind::kBreak)};
  for (const Key& key : expected) EXPECT_EQ(keyboard.ReadKey(), key);
}

TEST_F(ConsoleKeyboardTest, ControlEventsWhileWaitingAreTheBreakKeyOrAStop) {
  ConsoleModes modes(input_, output_);
  int looks = 0;
  ConsoleKeyboard breaking(input_, modes, nullptr, [&looks] {
    return ++looks < 3 ? StopCause::kNone : StopCause::kBreakKey;
  });
  EXPECT_EQ(breaking.ReadKey(), Key::Of(KeyKind::kBreak));
  ConsoleKeyboard stopping(input_, modes, nullptr, [] { return StopCause::kStopRequest; });
  try {
    stopping.ReadKey();
    ADD_FAILURE() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.cause, StopCause::kStopRequest);
  }
}

TEST_F(ConsoleKeyboardTest, TypeAheadIsDiscarded) {
  ConsoleModes modes(input_, output_);
  bool discarded = false;
  ConsoleKeyboard keyboard(input_, modes, nullptr, [&discarded] {
    return discarded ? StopCause::kBreakKey : StopCause::kNone;
  });
  Send({{true, 1, 'A', 0, u'a', 0}, {true, 1, 'B', 0, u'b', 0}});
  EXPECT_EQ(keyboard.ReadKey(), Key::Char('a'));
  keyboard.DiscardTypeAhead();
  discarded = true;
  EXPECT_EQ(keyboard.ReadKey(), Key::Of(KeyKind::kBreak)) << "a key typed ahead was kept";
}

TEST_F(ConsoleKeyboardTest, TheFormsModesAndTheirGivingBack) {
  const DWORD before = InputMode();
  {
    ConsoleModes modes(input_, output_);
    modes.EnterForm();
    EXPECT_EQ(InputMode() & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);
    EXPECT_NE(InputMode() & ENABLE_WINDOW_INPUT, 0u);
    modes.AllowBreakSignal();
    EXPECT_NE(InputMode() & ENABLE_PROCESSED_INPUT, 0u);
    Send({{true, 1, 'A', 0, u'a', 0}});
  }
  EXPECT_EQ(InputMode(), before);
  EXPECT_EQ(Waiting(), 0u) << "keys typed during the run are left for the next program";
}

/// Makes the console's modes the form's and then fails as no handler expects.
[[noreturn]] void CrashInTheForm(HANDLE input, HANDLE output) {
  SetErrorMode(SEM_NOGPFAULTERRORBOX);  // no crash report or debugger, only the ending
  ConsoleModes modes(input, output);
  modes.EnterForm();
  RaiseException(0xE0000001, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  std::abort();
}

TEST_F(ConsoleKeyboardTest, AnUnhandledExceptionGivesTheModesBack) {
  const DWORD before = InputMode();
  ASSERT_NE(before & ENABLE_PROCESSED_INPUT, 0u) << "the test needs the console's usual modes";
  EXPECT_DEATH(CrashInTheForm(input_, output_), "");
  EXPECT_EQ(InputMode(), before);
}

}  // namespace
}  // namespace dirweave
