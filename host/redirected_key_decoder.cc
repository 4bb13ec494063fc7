#include "host/redirected_key_decoder.h"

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

}  // namespace

RedirectedKeyDecoder::RedirectedKeyDecoder(Charset charset) : utf8_(charset == Charset::kUtf8) {}

void RedirectedKeyDecoder::Feed(std::uint8_t byte) {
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

void RedirectedKeyDecoder::End() { ReleaseHeld(); }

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
