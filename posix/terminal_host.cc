#include "posix/terminal_host.h"

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>

#include "host/terminal_traits.h"
#include "posix/break_key_watch.h"
#include "posix/emergency_restore.h"
#include "posix/key_terminal.h"
#include "posix/locale_charset.h"
#include "posix/posix_plain_text_display.h"
#include "posix/posix_redirected_keyboard.h"
#include "posix/raw_mode.h"
#include "posix/signals.h"
#include "posix/terminal_display.h"
#include "posix/terminal_keyboard.h"

namespace dirweave {

namespace {

/// Passes everything to the display it wraps and, once the screen is given back, also gives
/// the keyboard's terminal modes back.
class ModeReleasingDisplay : public Display {
 public:
  ModeReleasingDisplay(Display& display, RawMode& rawMode) : display_(display), rawMode_(rawMode) {}

  void Show(const TextScreen& screen, CursorShape shape) override { display_.Show(screen, shape); }
  void Bell() override { display_.Bell(); }
  void GiveBack(const TextScreen& screen) override {
    display_.GiveBack(screen);
    rawMode_.Restore();
  }

 private:
  Display& display_;
  RawMode& rawMode_;
};

/// Passes the keys of the keyboard it wraps on, and hides the terminal's cursor as soon as
/// Enter has been read: an answer is complete, and the work that follows (the next question,
/// or the whole conversion after the last one) runs with the cursor hidden. Other keys are
/// handled at once and followed by the next Show, so they need no extra bytes. The break key
/// ends the run: the watch keeps it pending (BreakKeyWatch::BreakKeyTaken). Once the form is
/// done the program watches the terminal for the break key itself, and repaints at its looks
/// when asked (a resize, a return to the foreground).
class CursorHidingKeyboard : public Keyboard {
 public:
  CursorHidingKeyboard(std::unique_ptr<Keyboard> keyboard, TerminalDisplay* display,
                       RawMode& rawMode, BreakKeyWatch& breakKeys, int keys,
                       std::function<void()> repaint)
      : keyboard_(std::move(keyboard)),
        display_(display),
        rawMode_(rawMode),
        breakKeys_(breakKeys),
        keys_(keys),
        repaint_(std::move(repaint)) {}

  Key ReadKey() override {
    const Key key = keyboard_->ReadKey();
    if (key.kind == KeyKind::kEnter && display_ != nullptr) display_->HideCursor();
    if (key.kind == KeyKind::kBreak) breakKeys_.BreakKeyTaken();
    return key;
  }
  void DiscardTypeAhead() override { keyboard_->DiscardTypeAhead(); }
  void FormDone() override {
    if (!rawMode_.active()) return;
    rawMode_.NeverWaitForKeys();
    breakKeys_.Watch(keys_, repaint_);
  }

 private:
  std::unique_ptr<Keyboard> keyboard_;
  TerminalDisplay* display_;
  RawMode& rawMode_;
  BreakKeyWatch& breakKeys_;
  int keys_;
  std::function<void()> repaint_;
};

TerminalTraits TraitsOfThisTerminal() {
  return TraitsFromEnvironment(CharsetOfEnvironment(),
                               [](const char* name) { return std::getenv(name); });
}

}  // namespace

struct TerminalHost::Parts {
  explicit Parts(std::function<bool(int fd)> pageCheck);
  ~Parts();
  /// After a resize or a return to the foreground: raw mode again (the shell may have changed
  /// the modes while the program was stopped).
  void Refreshed() { rawMode->Reapply(); }
  std::unique_ptr<Display> MakeDisplay();
  std::unique_ptr<Keyboard> MakeKeyboard();

  // Made before the steps below; none of them touches the terminal.
  std::function<bool(int fd)> holdsPage;
  Signals signals;
  BreakKeyWatch breakKeys{signals};
  TerminalTraits traits = TraitsOfThisTerminal();
  KeyTerminal keyTerminal;
  // Made by the steps of the constructor, in its order.
  std::optional<RawMode> rawMode;
  TerminalDisplay* terminalDisplay = nullptr;
  std::unique_ptr<Display> screenDisplay;
  std::optional<ModeReleasingDisplay> display;
  std::unique_ptr<Keyboard> keyboard;
};

TerminalHost::Parts::Parts(std::function<bool(int fd)> pageCheck)
    : holdsPage(std::move(pageCheck)) {
  // The emergency restore comes before anything changes the terminal.
  InstallEmergencyRestore();
  rawMode.emplace(keyTerminal.fd(), &signals);
  // The display sets terminalDisplay, which the keyboard hides the cursor of.
  screenDisplay = MakeDisplay();
  display.emplace(*screenDisplay, *rawMode);
  keyboard = MakeKeyboard();
}

TerminalHost::Parts::~Parts() {
  // The other way round: nothing outlives what it refers to, and raw mode ends last.
  keyboard.reset();
  display.reset();
  screenDisplay.reset();
  rawMode.reset();
}

std::unique_ptr<Display> TerminalHost::Parts::MakeDisplay() {
  if (isatty(STDOUT_FILENO) == 0) {
    return std::make_unique<PlainTextDisplay>(
        PosixPlainTextDisplay(STDOUT_FILENO, traits.charset, breakKeys, holdsPage));
  }
  auto shown = std::make_unique<TerminalDisplay>(
      STDOUT_FILENO, traits,
      [this] {
        if (!signals.TakeRefresh()) return false;
        Refreshed();
        return true;
      },
      breakKeys);
  terminalDisplay = shown.get();
  return shown;
}

std::unique_ptr<Keyboard> TerminalHost::Parts::MakeKeyboard() {
  auto onRefresh = [this] {
    Refreshed();
    if (terminalDisplay != nullptr) terminalDisplay->Repaint();
  };
  std::unique_ptr<Keyboard> keys;
  std::function<void(std::string_view)> keep;
  if (keyTerminal.typed()) {
    auto typed =
        std::make_unique<TerminalKeyboard>(STDIN_FILENO, traits.charset, signals, onRefresh);
    keep = [terminal = typed.get()](std::string_view bytes) { terminal->TakeTyped(bytes); };
    keys = std::move(typed);
  } else {
    keys =
        std::make_unique<PosixRedirectedKeyboard>(STDIN_FILENO, traits.charset, signals, onRefresh);
  }
  // The terminal is read by the program only in raw mode, where its signal keys are keys.
  if (rawMode->active()) breakKeys.WatchWhileWriting(keyTerminal.fd(), std::move(keep));
  return std::make_unique<CursorHidingKeyboard>(std::move(keys), terminalDisplay, *rawMode,
                                                breakKeys, keyTerminal.fd(), onRefresh);
}

TerminalHost::TerminalHost(std::function<bool(int fd)> holdsPage)
    : parts_(std::make_unique<Parts>(std::move(holdsPage))) {}

TerminalHost::~TerminalHost() = default;

Keyboard& TerminalHost::keyboard() { return *parts_->keyboard; }

Display& TerminalHost::display() { return *parts_->display; }

bool TerminalHost::StopRequested() const {
  return parts_->signals.StopRequested() || parts_->signals.InterruptPending();
}

const DescriptorStops& TerminalHost::stops() const { return parts_->breakKeys; }

int TerminalHost::StopSignal() const { return parts_->signals.StopSignal(); }

}  // namespace dirweave
