// Reading the listing's text lines block by block, by the line rules.
#include "convert/listing_reader.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "convert/byte_scan.h"
#include "convert/page_text.h"
#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave {

namespace {

constexpr char kNul = 0;
constexpr char kLf = 10;
constexpr char kCr = 13;
constexpr char kEndOfData = 26;

/// Appends [begin, end) to the line in hand, within the line length limit.
void AppendText(SlackBuffer& line, const char* begin, const char* end) {
  const auto count = static_cast<std::size_t>(end - begin);
  if (count > ListingReader::kLongestLine - line.size()) throw RunError(error_number::kIllegalCall);
  try {
    line.Append(begin, count);
  } catch (const std::bad_alloc&) {
    throw RunError(error_number::kOutOfTextMemory);
  }
}

/// Where the count pass stands in the line in hand, from block to block.
struct LineCount {
  std::uint64_t lines = 0;  ///< lines ended so far
  std::size_t length = 0;   ///< non-NUL bytes of the line in hand
  bool inLine = false;      ///< a byte of the line in hand has been taken
  bool afterLf = false;     ///< the byte taken last was an LF
  bool takeLf = false;      ///< a line-ending CR was the last byte of the block before
};

static_assert(ByteMap::kSize == ListingReader::kRequestSize,
              "each block read is mapped as a whole");

}  // namespace

/// The open file, its 512-byte buffer with the count of bytes it holds and the read position,
/// and the end-of-data flag.
struct ListingReader::OpenListingState {
  std::unique_ptr<ReadableFile> file;
  /// The block read; a text handed on where it lies keeps the buffer's slack after it.
  SlackBuffer buffer{kRequestSize};
  /// Where the held control bytes lie: the bytes that end or change a line (NUL, LF, CR and
  /// 26) are among them, the others are text that the slow path copies.
  ByteMap lineBytes;
  bool mapped = false;  ///< lineBytes maps the block in hand; it is built when first asked
  ByteMap pageBytes;    ///< where the bytes lie that the page changes, for the row pass
  bool pageMapped = false;
  std::size_t held = 0;
  std::size_t position = 0;
  bool endOfData = false;

  /// True when a byte of the data is at `position`, asking the file for the next 512 bytes
  /// when the buffer is used up. The end is met when the file delivers nothing or the byte is
  /// 26; the 26 stays at `position`, and from then on the file is not asked again.
  bool HasByte() {
    if (endOfData) return false;
    if (position == held) {
      held = std::min(file->Read(buffer.data(), kRequestSize), kRequestSize);
      position = 0;
      if (held == 0) {
        endOfData = true;
        return false;
      }
      mapped = false;
      pageMapped = false;
    }
    if (buffer[position] == kEndOfData) {
      endOfData = true;
      return false;
    }
    return true;
  }

  /// Where the next control byte lies, which may end or change a line; `held` when the buffer
  /// has none.
  std::size_t NextLineByte() {
    if (!mapped) {
      lineBytes.Build(buffer.data(), held);
      mapped = true;
    }
    return lineBytes.NextFrom(position);
  }

  /// Where the next byte lies that the page changes in listing text, among them every control
  /// byte; `held` when the buffer has none.
  std::size_t NextPageByte() {
    if (!pageMapped) {
      pageBytes.Build(buffer.data(), held, MappedBytes::kPage);
      pageMapped = true;
    }
    return pageBytes.NextFrom(position);
  }

  /// Where the first control byte at or after the page byte at `at` lies, found among the page
  /// bytes, which hold every control byte; `held` when the buffer has none. The page bytes must
  /// be mapped (NextPageByte).
  std::size_t NextControlByteFrom(std::size_t at) const {
    while (at != held && static_cast<unsigned char>(buffer[at]) >= 32) {
      at = pageBytes.NextFrom(at + 1);
    }
    return at;
  }

  /// True when the byte at `at` is a CR that ends a line and is not the last byte held, so
  /// that the byte that may be its LF is at hand too.
  bool EndsLineInBuffer(std::size_t at) const { return at + 1 < held && buffer[at] == kCr; }

  /// Takes the bytes up to the line-ending CR at `cr` (see EndsLineInBuffer) and the LF after
  /// it if there is one.
  void TakeLineTo(std::size_t cr) { position = buffer[cr + 1] == kLf ? cr + 2 : cr + 1; }

  /// After a line-ending CR: takes an LF that follows, leaves any other byte for the next line.
  void TakeLineFeed() {
    if (HasByte() && buffer[position] == kLf) ++position;
  }

  /// Reads the rest of the data and returns how many text lines it holds, by the rules of
  /// CollectLine but without keeping any text: only the control bytes, among them those that
  /// end or change a line, are looked at, and the length of the line in hand is counted.
  /// RunError 5 for a line longer than kLongestLine, at the block where CollectLine would
  /// raise it.
  std::uint64_t CountLines() {
    LineCount count;
    while (HasByte()) {
      CountBlock(count);
      if (count.length > kLongestLine) throw RunError(error_number::kIllegalCall);
    }
    return count.inLine ? count.lines + 1 : count.lines;
  }

  /// Counts on in the block in hand up to its end or the end of the data.
  void CountBlock(LineCount& count) {
    if (count.takeLf) {
      count.takeLf = false;
      if (buffer[position] == kLf && ++position == held) return;
    }
    for (;;) {
      const std::size_t stop = NextLineByte();
      if (stop != position) {
        count.length += stop - position;
        count.inLine = true;
        count.afterLf = false;
      }
      position = stop;
      if (stop == held || buffer[stop] == kEndOfData) return;
      const char byte = buffer[position++];
      if (byte == kCr && !count.afterLf) {
        if (EndCountedLine(count)) return;
        continue;
      }
      count.inLine = true;
      if (byte != kNul) ++count.length;
      count.afterLf = byte == kLf;
    }
  }

  /// Counts the line that a CR just taken ends, and takes an LF after it; true when the CR was
  /// the block's last byte, so that its LF may begin the next block.
  bool EndCountedLine(LineCount& count) {
    if (count.length > kLongestLine) throw RunError(error_number::kIllegalCall);
    ++count.lines;
    count.length = 0;
    count.inLine = false;
    if (position == held) {
      count.takeLf = true;
      return true;
    }
    if (buffer[position] == kLf) ++position;
    return false;
  }

  /// Reads the text line that starts at `position` into `line`, block after block; at least
  /// one byte of the data must be at hand.
  void CollectLine(SlackBuffer& line) {
    line.clear();
    ContinueLine(line);
  }

  /// Reads on into `line`, which holds the start of the line without an LF at its end.
  void ContinueLine(SlackBuffer& line) {
    bool afterLf = false;
    while (HasByte()) {
      // Plain text up to the next byte that needs a decision is copied as one span.
      const std::size_t stop = NextLineByte();
      if (stop != position) {
        AppendText(line, buffer.data() + position, buffer.data() + stop);
        afterLf = false;
      }
      position = stop;
      if (stop == held || buffer[stop] == kEndOfData) continue;
      const char byte = buffer[position++];
      if (byte == kCr && !afterLf) {
        TakeLineFeed();
        return;
      }
      if (byte != kNul) AppendText(line, &byte, &byte + 1);
      afterLf = byte == kLf;
    }
  }
};

ListingReader::ListingReader(FileSystem& files) : files_(files) {}

ListingReader::~ListingReader() {
  try {
    CloseListing();
  } catch (...) {
  }
}

std::uint64_t ListingReader::CountPass(const std::string& inputFileName) {
  OpenListing(inputFileName);
  const std::uint64_t lineCount = Listing().CountLines();
  CloseListing();
  return lineCount;
}

void ListingReader::OpenListing(const std::string& inputFileName) {
  CloseListing();
  auto state = std::make_unique<OpenListingState>();
  state->file = files_.OpenForReading(inputFileName);
  open_ = std::move(state);
}

bool ListingReader::AtEnd() { return !Listing().HasByte(); }

void ListingReader::ReadTextLine(std::string& line) { line.assign(NextLine().View()); }

SlackText ListingReader::NextLine() {
  OpenListingState& in = Listing();
  if (!in.HasByte()) throw RunError(error_number::kInputPastEnd);
  // The first byte that the page changes ends most lines: their line-ending CR, well inside
  // the buffer. Such a line is plain and is handed on where it lies.
  const std::size_t begin = in.position;
  const std::size_t special = in.NextPageByte();
  if (in.EndsLineInBuffer(special)) {
    in.TakeLineTo(special);
    plainBytes_ = special - begin;
    return in.buffer.Text(begin, plainBytes_);
  }
  plainBytes_ = special - begin;
  return special != in.held ? LineWithSpecial(special) : CrossingLine();
}

SlackText ListingReader::LineWithSpecial(std::size_t special) {
  OpenListingState& in = *open_;
  const std::size_t begin = in.position;
  // No byte before the special one is a control byte.
  const std::size_t stop = in.NextControlByteFrom(special);
  if (in.EndsLineInBuffer(stop)) {
    in.TakeLineTo(stop);
    return in.buffer.Text(begin, stop - begin);
  }
  // A dropped NUL may have been the byte that ended the plain start.
  in.CollectLine(lineText_);
  return CollectedLine();
}

SlackText ListingReader::CollectedLine() {
  const char* const end = lineText_.data() + lineText_.size();
  plainBytes_ = static_cast<std::size_t>(
      NextSpecial(lineText_.data() + plainBytes_, end, PageTextRule::kListingText) -
      lineText_.data());
  return lineText_.Text();
}

SlackText ListingReader::CrossingLine() {
  // Plain text up to the end of the block: the line goes on in the next block, where it
  // mostly ends in a CR among plain text too. Its start is kept, the next block read.
  OpenListingState& in = *open_;
  lineText_.clear();
  AppendText(lineText_, in.buffer.data() + in.position, in.buffer.data() + in.held);
  in.position = in.held;
  if (!in.HasByte()) return lineText_.Text();
  const std::size_t end = in.NextPageByte();
  if (in.EndsLineInBuffer(end)) {
    AppendText(lineText_, in.buffer.data() + in.position, in.buffer.data() + end);
    in.TakeLineTo(end);
    plainBytes_ = lineText_.size();
    return lineText_.Text();
  }
  // The line begins with the plain bytes of the block before.
  in.ContinueLine(lineText_);
  return CollectedLine();
}

void ListingReader::CloseListing() {
  if (!open_) return;
  const std::unique_ptr<OpenListingState> state = std::move(open_);
  state->file->Close();
}

bool ListingReader::IsOpen() const { return open_ != nullptr; }

ListingReader::OpenListingState& ListingReader::Listing() {
  if (!open_) throw RunError(error_number::kBadFileNameOrNumber);
  return *open_;
}

}  // namespace dirweave
