#include "app/main_sequence.h"

#include <new>
#include <string>

#include "app/break_text.h"
#include "app/settings_form.h"
#include "convert/conversion.h"
#include "convert/conversion_settings.h"
#include "errors/error_numbers.h"
#include "errors/error_window.h"
#include "errors/program_stop.h"
#include "errors/run_error.h"
#include "screen/main_screen.h"

namespace dirweave {

namespace {

/// The steps of a run up to the final colour and cursor. Any RunError or ProgramStop leaves
/// here at once; nothing is retried. The break key during the conversion (the file layer
/// notices it) leaves "*Break*" at the cursor, as it does in the form.
void RunSteps(ProgramHost& host, TextScreen& screen, ConversionSettings& settings,
              Conversion& conversion) {
  settings.versionText = kVersionText;
  MainScreen(screen, settings.versionText);
  SettingsForm(settings, screen, host.keyboard, host.display);
  host.keyboard.FormDone();
  try {
    conversion.Run(settings);
  } catch (const ProgramStop& stop) {
    if (stop.cause == StopCause::kBreakKey) WriteBreakText(screen);
    throw;
  }
  LeaveMainScreen(screen);
}

/// The one ending path of every run: writes out and closes whatever is still open, then gives
/// the display back; each part at most once, on the run's thread or, as its ending step, on
/// another one. A failure here can no longer be reported, and a stop is under way already, so
/// both are passed over.
class EndingPath : public EndingStep {
 public:
  EndingPath(Conversion& conversion, TextScreen& screen, Display& display)
      : conversion_(conversion), screen_(screen), display_(display) {}

  /// The ending on the run's own thread; nothing when it was carried out elsewhere.
  void EndProgram() {
    if (part_ != Part::kNone) return;
    part_ = Part::kFiles;
    conversion_.End();
    part_ = Part::kDisplay;
    display_.GiveBack(screen_);
    part_ = Part::kDone;
  }

  /// The part under way on the run's thread is left to it; the parts not begun are done here.
  void FinishElsewhere(StopCause cause) noexcept override {
    const Part begun = part_;
    part_ = Part::kDone;
    if (begun == Part::kNone) {
      if (cause == StopCause::kBreakKey) WriteBreakText(screen_);
      conversion_.End();
    }
    if (begun == Part::kNone || begun == Part::kFiles) display_.GiveBack(screen_);
  }

 private:
  /// The part of the ending that has begun.
  enum class Part { kNone, kFiles, kDisplay, kDone };

  Conversion& conversion_;
  TextScreen& screen_;
  Display& display_;
  Part part_ = Part::kNone;
};

}  // namespace

int RunMainSequence(ProgramHost& host, TextScreen& screen) {
  ConversionSettings settings;
  Conversion conversion(host.files, host.clock);
  EndingPath ending(conversion, screen, host.display);
  const ScopedEndingStep step(host.endingSteps, ending);
  // The error trap covers every step; it is entered at most once.
  try {
    RunSteps(host, screen, settings, conversion);
  } catch (const RunError& error) {
    ErrorWindow(screen, error.number());
  } catch (const std::bad_alloc&) {
    ErrorWindow(screen, error_number::kOutOfMemory);
  } catch (const ProgramStop&) {
  } catch (...) {
    // Not a failure the error window knows: the files and the display are given back all the
    // same, and the caller reports it.
    ending.EndProgram();
    throw;
  }
  ending.EndProgram();
  return 0;
}

}  // namespace dirweave
