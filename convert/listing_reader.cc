#include "convert/listing_reader.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "convert/byte_scan.h"
#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave {

namespace {

constexpr char kNul = 0;
constexpr char kLf = 10;
constexpr char kCr = 13;
constexpr char kEndOfData = 26;
/// The bytes that end a line or are not plain text; every other byte is copied as it is.
constexpr ByteQuad kLineBytes{0, 10, 13, 26};

/// Appends [begin, end) to the line in hand, within the line length limit.
void AppendText(std::string& line, const char* begin, const char* end) {
  const auto count = static_cast<std::size_t>(end - begin);
  if (count > ListingReader::kLongestLine - line.size()) throw RunError(error_number::kIllegalCall);
  try {
    line.append(begin, count);
  } catch (const std::bad_alloc&) {
    throw RunError(error_number::kOutOfTextMemory);
  }
}

static_assert(ByteMap::kSize == ListingReader::kRequestSize,
              "each block read is mapped as a whole");

}  // namespace

/// The open file, its 512-byte buffer with the count of bytes it holds and the read position,
/// and the end-of-data flag.
struct ListingReader::OpenListingState {
  std::unique_ptr<ReadableFile> file;
  std::array<char, kRequestSize> buffer{};
  ByteMap lineBytes;  ///< where the held bytes that end or change a line lie
  std::size_t held = 0;
  std::size_t position = 0;
  bool endOfData = false;

  /// True when a byte of the data is at `position`, asking the file for the next 512 bytes
  /// when the buffer is used up. The end is met when the file delivers nothing or the byte is
  /// 26; the 26 stays at `position`, and from then on the file is not asked again.
  bool HasByte() {
    if (endOfData) return false;
    if (position == held) {
      held = std::min(file->Read(buffer.data(), buffer.size()), buffer.size());
      position = 0;
      if (held == 0) {
        endOfData = true;
        return false;
      }
      lineBytes.Build(buffer.data(), held, kLineBytes);
    }
    if (buffer[position] == kEndOfData) {
      endOfData = true;
      return false;
    }
    return true;
  }

  /// Where the next byte that ends or changes a line lies; `held` when the buffer has none.
  std::size_t NextLineByte() const { return lineBytes.NextFrom(position); }

  /// After a line-ending CR: takes an LF that follows, leaves any other byte for the next line.
  void TakeLineFeed() {
    if (HasByte() && buffer[position] == kLf) ++position;
  }

  /// Reads the rest of the data and returns how many text lines it holds, by the rules of
  /// CollectLine but without keeping any text: only the bytes that end or change a line are
  /// looked at, and the length of the line in hand is counted. RunError 5 for a line longer
  /// than kLongestLine, at the block where CollectLine would raise it.
  std::uint64_t CountLines() {
    std::uint64_t count = 0;
    std::size_t length = 0;  // non-NUL bytes of the line in hand
    bool inLine = false;     // a byte of the line in hand has been taken
    bool afterLf = false;
    bool takeLf = false;  // a line-ending CR was the last byte of the block before
    while (HasByte()) {
      if (takeLf) {
        takeLf = false;
        if (buffer[position] == kLf && ++position == held) continue;
      }
      for (;;) {
        const std::size_t stop = NextLineByte();
        if (stop != position) {
          length += stop - position;
          inLine = true;
          afterLf = false;
        }
        position = stop;
        if (stop == held || buffer[stop] == kEndOfData) break;
        const char byte = buffer[position++];
        if (byte == kCr && !afterLf) {
          if (length > kLongestLine) throw RunError(error_number::kIllegalCall);
          ++count;
          length = 0;
          inLine = false;
          if (position == held) {
            takeLf = true;
            break;
          }
          if (buffer[position] == kLf) ++position;
          continue;
        }
        inLine = true;
        if (byte != kNul) ++length;
        afterLf = byte == kLf;
      }
      if (length > kLongestLine) throw RunError(error_number::kIllegalCall);
    }
    return inLine ? count + 1 : count;
  }

  /// Reads the text line that starts at `position` into `line`, block after block; at least
  /// one byte of the data must be at hand.
  void CollectLine(std::string& line) {
    line.clear();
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
  } catch (const RunError&) {
  }
}

std::uint64_t ListingReader::CountPass(const std::string& inputFileName) {
  OpenListing(inputFileName);
  const std::uint64_t lineCount = Listing().CountLines();
  CloseListing();
  return lineCount;
}

void ListingReader::RowPass(const std::string& inputFileName, std::uint64_t lineCount,
                            const std::function<void(const ListingLine&)>& consumer) {
  OpenListing(inputFileName);
  ListingLine line;
  for (std::uint64_t lineNumber = 1; lineNumber <= lineCount; ++lineNumber) {
    ParseListingLine(NextLine(), line);
    consumer(line);
  }
}

void ListingReader::OpenListing(const std::string& inputFileName) {
  CloseListing();
  auto state = std::make_unique<OpenListingState>();
  state->file = files_.OpenForReading(inputFileName);
  open_ = std::move(state);
}

bool ListingReader::AtEnd() { return !Listing().HasByte(); }

void ListingReader::ReadTextLine(std::string& line) { line.assign(NextLine()); }

std::string_view ListingReader::NextLine() {
  OpenListingState& in = Listing();
  if (!in.HasByte()) throw RunError(error_number::kInputPastEnd);
  // Most lines are plain text ending in a CR well inside the buffer, with the byte that may
  // be its LF in the buffer too: such a line is handed on where it lies.
  const std::size_t begin = in.position;
  const std::size_t stop = in.NextLineByte();
  if (stop + 1 < in.held && in.buffer[stop] == kCr) {
    in.position = in.buffer[stop + 1] == kLf ? stop + 2 : stop + 1;
    return {in.buffer.data() + begin, stop - begin};
  }
  in.CollectLine(lineText_);
  return lineText_;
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
