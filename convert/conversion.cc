// The steps of one conversion in the order of a run, and its one ending path.
#include "convert/conversion.h"

#include <string>

#include "convert/update_date_text.h"

namespace dirweave {

Conversion::Conversion(FileSystem& files, Clock& clock, std::size_t pageBufferCapacity)
    : clock_(clock), page_(files, pageBufferCapacity), listing_(files) {}

Conversion::~Conversion() { End(); }

std::uint64_t Conversion::Run(const ConversionSettings& settings) {
  // The listing's name goes along so that a page naming the same file is refused before it is
  // emptied.
  page_.OpenPage(settings.outputFileName, settings.inputFileName);
  page_.WriteHead(settings);
  page_.WriteTableStart(settings, UpdateDateText(clock_));
  // The head and table start are already in the page by now, so a listing that cannot be opened
  // still leaves those lines once End closes it.
  const std::uint64_t lineCount = listing_.CountPass(settings.inputFileName);
  listing_.RowPass(settings.inputFileName, lineCount,
                   [this](const ListingLine& line) { page_.WriteListingLine(line); });
  page_.WriteFoot(settings, BuiltInCredits());
  page_.ClosePage();
  listing_.CloseListing();
  return lineCount;
}

void Conversion::End() noexcept {
  // Separate try blocks let the listing close even when closing the page raises.
  try {
    page_.ClosePage();
  } catch (...) {
  }
  try {
    listing_.CloseListing();
  } catch (...) {
  }
}

}  // namespace dirweave
