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
/// the display back. A failure here can no longer be reported, and a stop is under way
/// already, so both are passed over.
void EndProgram(Conversion& conversion, const TextScreen& screen, Display& display) {
  conversion.End();
  display.GiveBack(screen);
}

}  // namespace

int RunMainSequence(ProgramHost& host, TextScreen& screen) {
  ConversionSettings settings;
  Conversion conversion(host.files, host.clock);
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
    EndProgram(conversion, screen, host.display);
    throw;
  }
  EndProgram(conversion, screen, host.display);
  return 0;
}

}  // namespace dirweave
