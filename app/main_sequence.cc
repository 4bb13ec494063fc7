#include "app/main_sequence.h"

#include <new>
#include <string>

#include "app/break_text.h"
#include "app/settings_form.h"
#include "convert/conversion_settings.h"
#include "convert/html_page_writer.h"
#include "convert/listing_reader.h"
#include "convert/update_date_text.h"
#include "errors/error_numbers.h"
#include "errors/error_window.h"
#include "errors/program_stop.h"
#include "errors/run_error.h"
#include "screen/main_screen.h"

namespace dirweave {

namespace {

/// The conversion: the page, the two passes over the listing, the close of both files.
void Convert(ProgramHost& host, const ConversionSettings& settings, HtmlPageWriter& page,
             ListingReader& listing) {
  page.OpenPage(settings.outputFileName, settings.inputFileName);
  page.WriteHead(settings);
  const std::string dateText = UpdateDateText(host.clock);
  page.WriteTableStart(settings, dateText);
  const std::uint64_t lineCount = listing.CountPass(settings.inputFileName);
  listing.RowPass(settings.inputFileName, lineCount,
                  [&](const ListingLine& line) { page.WriteListingLine(line); });
  page.WriteFoot(settings, BuiltInCredits());
  page.ClosePage();
  listing.CloseListing();
}

/// The steps of a run up to the final colour and cursor. Any RunError or ProgramStop leaves
/// here at once; nothing is retried. The break key during the conversion (the file layer
/// notices it) leaves "*Break*" at the cursor, as it does in the form.
void RunSteps(ProgramHost& host, TextScreen& screen, ConversionSettings& settings,
              HtmlPageWriter& page, ListingReader& listing) {
  settings.versionText = kVersionText;
  MainScreen(screen, settings.versionText);
  SettingsForm(settings, screen, host.keyboard, host.display);
  host.keyboard.FormDone();
  try {
    Convert(host, settings, page, listing);
  } catch (const ProgramStop& stop) {
    if (stop.cause == StopCause::kBreakKey) WriteBreakText(screen);
    throw;
  }
  LeaveMainScreen(screen);
}

/// The one ending path of every run: writes out and closes whatever is still open, then gives
/// the display back. A failure here can no longer be reported, and a stop is under way
/// already, so both are passed over.
void EndProgram(HtmlPageWriter& page, ListingReader& listing, const TextScreen& screen,
                Display& display) {
  try {
    page.ClosePage();
  } catch (...) {
  }
  try {
    listing.CloseListing();
  } catch (...) {
  }
  display.GiveBack(screen);
}

}  // namespace

int RunMainSequence(ProgramHost& host, TextScreen& screen) {
  ConversionSettings settings;
  HtmlPageWriter page(host.files);
  ListingReader listing(host.files);
  // The error trap covers every step; it is entered at most once.
  try {
    RunSteps(host, screen, settings, page, listing);
  } catch (const RunError& error) {
    ErrorWindow(screen, error.number());
  } catch (const std::bad_alloc&) {
    ErrorWindow(screen, error_number::kOutOfMemory);
  } catch (const ProgramStop&) {
  } catch (...) {
    // Not a failure the error window knows: the files and the display are given back all the
    // same, and the caller reports it.
    EndProgram(page, listing, screen, host.display);
    throw;
  }
  EndProgram(page, listing, screen, host.display);
  return 0;
}

}  // namespace dirweave
