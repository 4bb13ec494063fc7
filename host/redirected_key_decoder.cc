#include "host/redirected_key_decoder.h"

#include <string_view>

#include "chars/utf16.h"
#include "chars/utf8.h"
#include "errors/error_numbers.h"
#include "errors/run_error.h"
#include "host/character_key.h"

namespace dirweave {

namespace {

/// The number of bytes of the UTF-8 sequence that `lead` begins; 0 when no sequence begins so.
std::size_t SequenceLength(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

/// The character that the complete sequence `bytes` spells, if it is well-formed UTF-8.
std::optional<char32_t> CharacterOf(const std::uint8_t* bytes, std::size_t count) {
  Utf8Reader reader;
  for (std::size_t index = 0; index + 1 < count; ++index) {
    if (reader.Feed(bytes[index]) != Utf8Reader::Step::kNeedMore) return std::nullopt;
  }
  if (reader.Feed(bytes[count - 1]) != Utf8Reader::Step::kComplete) return std::nullopt;
  return reader.character();
}

/// A byte-order mark and the encoding it names.
struct Mark {
  std::string_view bytes;
  bool utf16;
  bool littleEndian;
};

constexpr std::array<Mark, 3> kMarks{{
    {"\xFF\xFE", true, true},
    {"\xFE\xFF", true, false},
    {"\xEF\xBB\xBF", false, false},
}};

/// True when the first `count` bytes of `mark` are `bytes`.
bool BeginsAs(const Mark& mark, const std::uint8_t* bytes, std::size_t count) {
  if (count > mark.bytes.size()) return false;
  for (std::size_t index = 0; index < count; ++index) {
    if (static_cast<std::uint8_t>(mark.bytes[index]) != bytes[index]) return false;
  }
  return true;
}

Key Refused() { return Key::Of(KeyKind::kRefused); }

}  // namespace

RedirectedKeyDecoder::RedirectedKeyDecoder(Charset charset) : utf8_(charset == Charset::kUtf8) {}

void RedirectedKeyDecoder::Feed(std::uint8_t byte) {
  switch (encoding_) {
    case Encoding::kUnknown:
      FeedStart(byte);
      return;
    case Encoding::kBytes:
      FeedBytes(byte);
      return;
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be:
      FeedUtf16(byte);
      return;
  }
}

void RedirectedKeyDecoder::End() {
  if (encoding_ == Encoding::kUnknown) StartWithoutMark();
  ReleaseHeld();
  if (unitByte_) Ready(Refused());
  if (highSurrogate_) Ready(Refused());
  unitByte_.reset();
  highSurrogate_.reset();
}

void RedirectedKeyDecoder::FeedStart(std::uint8_t byte) {
  held_[heldCount_++] = byte;
  bool mayBeMark = false;
  for (const Mark& mark : kMarks) {
    if (!BeginsAs(mark, held_.data(), heldCount_)) continue;
    if (heldCount_ < mark.bytes.size()) {
      mayBeMark = true;
      continue;
    }
    heldCount_ = 0;
    if (!mark.utf16) {
      utf8_ = true;
      encoding_ = Encoding::kBytes;
    } else {
      encoding_ = mark.littleEndian ? Encoding::kUtf16Le : Encoding::kUtf16Be;
    }
    return;
  }
  if (!mayBeMark) StartWithoutMark();
}

void RedirectedKeyDecoder::StartWithoutMark() {
  encoding_ = Encoding::kBytes;
  const std::array<std::uint8_t, 4> start = held_;
  const std::size_t count = heldCount_;
  heldCount_ = 0;
  for (std::size_t index = 0; index < count; ++index) FeedBytes(start[index]);
}

void RedirectedKeyDecoder::FeedBytes(std::uint8_t byte) {
  if (!utf8_) {
    Ready(KeyForByte(byte));
    return;
  }
  if (heldCount_ > 0 && (byte & 0xC0) != 0x80) ReleaseHeld();  // a broken sequence
  if (heldCount_ == 0 && SequenceLength(byte) == 0) {
    Ready(KeyForByte(byte));
    return;
  }
  held_[heldCount_++] = byte;
  if (heldCount_ < SequenceLength(held_[0])) return;
  if (const std::optional<char32_t> character = CharacterOf(held_.data(), heldCount_)) {
    heldCount_ = 0;
    Ready(KeyForCharacter(*character));
  } else {
    ReleaseHeld();
  }
}

void RedirectedKeyDecoder::FeedUtf16(std::uint8_t byte) {
  if (!unitByte_) {
    unitByte_ = byte;
    return;
  }
  const auto first = static_cast<char16_t>(*unitByte_);
  const auto second = static_cast<char16_t>(byte);
  unitByte_.reset();
  FeedUnit(encoding_ == Encoding::kUtf16Le ? static_cast<char16_t>(first | second << 8)
                                           : static_cast<char16_t>(first << 8 | second));
}

void RedirectedKeyDecoder::FeedUnit(char16_t unit) {
  if (highSurrogate_) {
    const char16_t high = *highSurrogate_;
    highSurrogate_.reset();
    if (IsLowSurrogate(unit)) {
      Ready(KeyForCharacter(CharacterOfSurrogates(high, unit)));
      return;
    }
    Ready(Refused());  // a first half without its second
  }
  if (IsHighSurrogate(unit)) {
    highSurrogate_ = unit;
  } else if (IsLowSurrogate(unit)) {
    Ready(Refused());  // a second half without its first
  } else {
    Ready(KeyForCharacter(unit));
  }
}

std::optional<Key> RedirectedKeyDecoder::NextKey() {
  if (readyBegin_ == readyEnd_) return std::nullopt;
  const Key key = ready_[readyBegin_++ % ready_.size()];
  if (readyBegin_ == readyEnd_) readyBegin_ = readyEnd_ = 0;
  return key;
}

std::optional<Key> RedirectedKeyDecoder::NextKeyBeforeRead(bool inputEnded) {
  if (const std::optional<Key> key = NextKey()) return key;
  if (!inputEnded) return std::nullopt;
  End();
  if (const std::optional<Key> key = NextKey()) return key;
  throw RunError(error_number::kInputPastEnd);
}

void RedirectedKeyDecoder::ReleaseHeld() {
  for (std::size_t index = 0; index < heldCount_; ++index) Ready(KeyForByte(held_[index]));
  heldCount_ = 0;
}

void RedirectedKeyDecoder::Ready(Key key) { ready_[readyEnd_++ % ready_.size()] = key; }

}  // namespace dirweave
