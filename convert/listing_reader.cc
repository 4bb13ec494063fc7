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

/// What one byte of a line is by the line rules.
enum class LineByte : unsigned char {
  kText,     ///< stays in the line
  kDropped,  ///< a NUL: left out of the line
  kEnd,      ///< a CR that ends the line
};

/// The line rules for one byte of the data (a 26 has ended the data before it), `afterLf`
/// telling whether the byte before it in the line was an LF: a CR ends the line unless it comes
/// right after an LF, a NUL is dropped, every other byte is text. Sets `afterLf` for the next
/// byte; a CR that ends the line leaves it clear for the next line.
constexpr LineByte RuleOf(char byte, bool& afterLf) {
  if (byte == kCr && !afterLf) return LineByte::kEnd;
  afterLf = byte == kLf;
  return byte == kNul ? LineByte::kDropped : LineByte::kText;
}

/// Counts the lines of the data as ReadLines reads them, keeping no text.
class LineCounter {
 public:
  /// A run of the line in hand. RunError 5 when the line grows longer than kLongestLine.
  void Text(const char* begin, const char* end) {
    length_ += static_cast<std::size_t>(end - begin);
    if (length_ > ListingReader::kLongestLine) throw RunError(error_number::kIllegalCall);
    inLine_ = true;
  }
  /// Counts the line in hand and goes on with the next.
  bool LineEnd() {
    ++ended_;
    length_ = 0;
    inLine_ = false;
    return true;
  }
  /// The lines read: those ended, and a last one without a line end.
  std::uint64_t Lines() const { return inLine_ ? ended_ + 1 : ended_; }

 private:
  std::uint64_t ended_ = 0;
  std::size_t length_ = 0;  ///< the bytes of the line in hand, dropped NULs left out
  bool inLine_ = false;     ///< a byte of the line in hand has been taken
};

/// Collects the text of one line as ReadLines reads it.
struct LineCollector {
  SlackBuffer& line;
  void Text(const char* begin, const char* end) { AppendText(line, begin, end); }
  /// The line is read: no further line.
  bool LineEnd() { return false; }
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
    if (position == held) {
      // The file has reported its end; a 26 met before is still at `position`, below `held`.
      if (endOfData) return false;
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

  /// Where the control bytes of the block in hand lie, which may end or change a line.
  const ByteMap& LineBytes() {
    if (!mapped) {
      lineBytes.Build(buffer.data(), held);
      mapped = true;
    }
    return lineBytes;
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

  /// True when the byte at `at`, the first of the line in hand that may end or change it, ends
  /// the line there, with the byte after it held too, so that taking an LF reads no block.
  bool EndsLineInBuffer(std::size_t at) const {
    bool afterLf = false;
    return at + 1 < held && RuleOf(buffer[at], afterLf) == LineByte::kEnd;
  }

  /// Takes the line up to the line-ending CR at `cr` (see EndsLineInBuffer), the CR and an LF
  /// right after it.
  void TakeLineTo(std::size_t cr) {
    position = cr + 1;
    TakeLineFeed();
  }

  /// After a line-ending CR: takes an LF that follows, leaves any other byte for the next line.
  void TakeLineFeed() {
    // A byte held is looked at as it is: a 26 is no LF, and ends the data at the next read.
    if ((position != held || HasByte()) && buffer[position] == kLf) ++position;
  }

  /// Reads on by the line rules from `position`: hands each run of the text of the line in hand
  /// to `sink.Text(begin, end)` as a range of the buffer (a dropped NUL as an empty run), and at
  /// each line end, its CR and the LF after it taken, asks `sink.LineEnd()` whether to go on with
  /// the next line. Returns when that says no, or at the end of the data. The line step of both
  /// passes: the count pass reads the whole data by it, the row pass each line that does not end
  /// plainly in the buffer.
  template <typename Sink>
  void ReadLines(Sink& sink) {
    bool afterLf = false;  // the line in hand has no LF before `position`
    while (HasByte()) {
      const ByteMap& controlBytes = LineBytes();
      for (;;) {
        // Text up to the next control byte, which may end or change the line, goes as one run;
        // none of it is an LF. The next is `held` when the block has none.
        const std::size_t stop = controlBytes.NextFrom(position);
        if (stop != position) {
          sink.Text(buffer.data() + position, buffer.data() + stop);
          afterLf = false;
        }
        position = stop;
        if (stop == held || buffer[stop] == kEndOfData) break;
        const char* const byte = buffer.data() + position++;
        const LineByte kind = RuleOf(*byte, afterLf);
        if (kind == LineByte::kEnd) {
          // After a CR that ends the block, the next block is read for its LF: the scan of
          // the block in hand is over.
          const bool blockEnded = position == held;
          TakeLineFeed();
          if (!sink.LineEnd()) return;
          if (blockEnded) break;
        } else {
          sink.Text(byte, kind == LineByte::kText ? byte + 1 : byte);
        }
      }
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
  LineCounter counter;
  Listing().ReadLines(counter);
  const std::uint64_t lineCount = counter.Lines();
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
  lineText_.clear();
  LineCollector collector{lineText_};
  in.ReadLines(collector);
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
  LineCollector collector{lineText_};
  in.ReadLines(collector);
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
