// The console's input records read and turned into keys, with the control events looked at.

#include "win/console/console_keyboard.h"

#include <array>
#include <vector>

#include "host/console_key_records.h"

namespace dirweave {

namespace {

/// How often a wait for a key looks at the control events and the window.
constexpr DWORD kLookInterval = 50;

ConsoleKeyRecord RecordOf(const KEY_EVENT_RECORD& event) {
  return ConsoleKeyRecord{event.bKeyDown != 0,
                          event.wRepeatCount,
                          event.wVirtualKeyCode,
                          event.wVirtualScanCode,
                          static_cast<char16_t>(event.uChar.UnicodeChar),
                          event.dwControlKeyState};
}

}  // namespace

ConsoleKeyboard::ConsoleKeyboard(HANDLE input, ConsoleModes& modes, ConsoleDisplay* display,
                                 std::function<StopCause()> takeEvent)
    : input_(input), modes_(modes), display_(display), takeEvent_(std::move(takeEvent)) {}

Key ConsoleKeyboard::ReadKey() {
  while (keys_.empty()) WaitForKeys();
  const Key key = keys_.front();
  keys_.pop_front();
  if (key.kind == KeyKind::kEnter && display_ != nullptr) display_->HideCursor();
  return key;
}

void ConsoleKeyboard::DiscardTypeAhead() {
  keys_.clear();
  FlushConsoleInputBuffer(input_);
}

void ConsoleKeyboard::FormDone() { modes_.AllowBreakSignal(); }

void ConsoleKeyboard::WaitForKeys() {
  switch (takeEvent_()) {
    case StopCause::kBreakKey:
      keys_.push_back(Key::Of(KeyKind::kBreak));
      return;
    case StopCause::kStopRequest:
      throw ProgramStop{StopCause::kStopRequest};
    case StopCause::kNone:
      break;
  }
  const DWORD waited = WaitForSingleObject(input_, kLookInterval);
  if (waited == WAIT_OBJECT_0) {
    ReadRecords();
  } else if (waited == WAIT_TIMEOUT) {
    FollowWindow();
  } else {
    throw ProgramStop{StopCause::kStopRequest};
  }
}

void ConsoleKeyboard::FollowWindow() {
  if (display_ != nullptr) display_->FollowWindow();
}

void ConsoleKeyboard::ReadRecords() {
  std::array<INPUT_RECORD, 64> records{};
  DWORD count = 0;
  if (ReadConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &count) == 0) {
    if (GetLastError() == ERROR_OPERATION_ABORTED) return;  // a control event woke the read
    throw ProgramStop{StopCause::kStopRequest};
  }
  std::vector<Key> keys;
  for (DWORD at = 0; at < count; ++at) {
    const INPUT_RECORD& record = records[at];
    if (record.EventType == KEY_EVENT) AppendKeysOfRecord(RecordOf(record.Event.KeyEvent), keys);
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) FollowWindow();
  }
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

}  // namespace dirweave
