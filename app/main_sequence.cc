#include "app/main_sequence.h"

#include <new>
#include <string>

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

/// The steps of a run up to the final colour and cursor. Any RunError or ProgramStop leaves
/// here at once; nothing is retried.
void RunSteps(ProgramHost& host, TextScreen& screen, ConversionSettings& settings,
              HtmlPageWriter& page, ListingReader& listing) {
  settings.versionText = kVersionText;
  MainScreen(screen, settings.versionText);
  SettingsForm(settings, screen, host.keyboard, host.display);
  page.OpenPage(settings.outputFileName, settings.inputFileName);
  page.WriteHead(settings);
  const std::string dateText = UpdateDateText(host.clock);
  page.WriteTableStart(settings, dateText);
  const std::uint64_t lineCount = listing.CountPass(settings.inputFileName);
  listing.RowPass(settings.inputFileName, lineCount, [&](const ListingLine& line) {
    if (host.stopRequested && host.stopRequested()) throw ProgramStop{};
    page.WriteListingLine(line);
  });
  page.WriteFoot(settings, BuiltInCredits());
  page.ClosePage();
  listing.CloseListing();
  LeaveMainScreen(screen);
}

/// The one ending path of every run: writes out and closes whatever is still open, then gives
/// the display back. A failure here can no longer be reported, so it is passed over.
void EndProgram(HtmlPageWriter& page, ListingReader& listing, const TextScreen& screen,
                Display& display) {
  try {
    page.ClosePage();
  } catch (const RunError&) {
  }
  try {
    listing.CloseListing();
  } catch (const RunError&) {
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
  }
  EndProgram(page, listing, screen, host.display);
  return 0;
}

}  // namespace dirweave
