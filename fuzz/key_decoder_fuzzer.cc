// Fuzz target: arbitrary byte streams, with arbitrary gaps between the bytes, through the key
// decoder of the host layer. The input's first byte picks the terminal's charset; then
// each pair of bytes is one byte sent and the milliseconds until the next (a gap of 255 drops
// everything pending instead). Every key must be one the field editor knows, a character key
// must carry a character from 1 to 255, no key may come from nothing, the decoder must wait
// no longer than its deadline, and a stream without ESC must give one known key per byte.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz/require.h"
#include "host/charset.h"
#include "host/key_decoder.h"
#include "screen/key.h"

namespace dirweave::fuzz {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kResetGap = 255;

bool IsKnownKind(KeyKind kind) {
  switch (kind) {
    case KeyKind::kEnter:
    case KeyKind::kLeft:
    case KeyKind::kRight:
    case KeyKind::kWordLeft:
    case KeyKind::kWordRight:
    case KeyKind::kHome:
    case KeyKind::kEnd:
    case KeyKind::kDeleteToEnd:
    case KeyKind::kEscape:
    case KeyKind::kCtrlEnter:
    case KeyKind::kBackspace:
    case KeyKind::kDelete:
    case KeyKind::kTab:
    case KeyKind::kInsert:
    case KeyKind::kBreak:
    case KeyKind::kSilent:
    case KeyKind::kRefused:
    case KeyKind::kCharacter:
    case KeyKind::kOther:
      return true;
  }
  return false;
}

/// The one key a byte gives outside any escape sequence, when the charset makes that plain.
std::optional<Key> KeyForLoneByte(std::uint8_t byte, Charset charset) {
  if (byte == 127 || byte == 8) return Key::Of(KeyKind::kBackspace);
  if (byte < 128) return KeyForByte(byte);
  if (charset == Charset::kCp437) return Key::Char(byte);
  if (charset == Charset::kAscii) return Key::Of(KeyKind::kOther);
  return std::nullopt;  // a UTF-8 sequence: several bytes may give one key
}

class Run {
 public:
  explicit Run(Charset charset) : charset_(charset), decoder_(charset) {}

  void Send(std::uint8_t byte, int gapMilliseconds) {
    decoder_.Feed(byte, now_);
    ++fed_;
    CheckDeadline();
    TakeKeys();
    if (gapMilliseconds == kResetGap) {
      decoder_.Reset();
      Require(!decoder_.TakeKey().has_value(), "a key was left after Reset");
      Require(!decoder_.Deadline().has_value(), "a sequence was left pending after Reset");
      reset_ = true;
      return;
    }
    now_ += std::chrono::milliseconds(gapMilliseconds);
    // Waking up at the deadline, as the keyboard does, must settle what was pending.
    if (const std::optional<Clock::time_point> deadline = decoder_.Deadline();
        deadline && *deadline <= now_) {
      decoder_.Expire(*deadline);
      Require(!decoder_.Deadline().has_value(), "a sequence was still pending at its deadline");
      TakeKeys();
    }
  }

  /// Lets the line go quiet: nothing may stay pending.
  void Finish() {
    now_ += std::chrono::seconds(1);
    decoder_.Expire(now_);
    Require(!decoder_.Deadline().has_value(), "a sequence stayed pending after a long wait");
    TakeKeys();
    Require(keys_.size() <= fed_, "the decoder gave more keys than it was fed bytes");
  }

  const std::vector<Key>& keys() const { return keys_; }
  bool reset() const { return reset_; }

 private:
  void CheckDeadline() {
    if (const std::optional<Clock::time_point> deadline = decoder_.Deadline()) {
      Require(*deadline > now_, "a fresh byte left a deadline that had already passed");
      Require(*deadline - now_ <= KeyDecoder::kSequenceWait, "the decoder waits too long");
    }
  }

  void TakeKeys() {
    while (const std::optional<Key> key = decoder_.TakeKey()) {
      Require(IsKnownKind(key->kind), "the decoder gave a key of no known kind");
      if (key->kind == KeyKind::kCharacter) {
        Require(key->character != 0, "the decoder typed the character 0");
        Require(charset_ != Charset::kAscii || key->character < 128,
                "an ASCII terminal typed a character above 127");
      } else {
        Require(key->character == 0, "a key that is no character carries one");
      }
      keys_.push_back(*key);
    }
  }

  Charset charset_;
  KeyDecoder decoder_;
  Clock::time_point now_ = Clock::time_point{} + std::chrono::hours(1);
  std::vector<Key> keys_;
  std::size_t fed_ = 0;
  bool reset_ = false;
};

Charset CharsetFor(std::uint8_t byte) {
  switch (byte % 3) {
    case 0:
      return Charset::kUtf8;
    case 1:
      return Charset::kCp437;
    default:
      return Charset::kAscii;
  }
}

}  // namespace
}  // namespace dirweave::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dirweave;
  using namespace dirweave::fuzz;
  if (size == 0) return 0;
  const Charset charset = CharsetFor(data[0]);
  Run run(charset);
  std::vector<std::uint8_t> sent;
  for (std::size_t i = 1; i < size; i += 2) {
    const int gap = i + 1 < size ? data[i + 1] : 0;
    run.Send(data[i], gap);
    sent.push_back(data[i]);
  }
  run.Finish();

  // Without ESC and without UTF-8 decoding, each byte is exactly one key.
  bool plain = !run.reset();
  std::vector<Key> expected;
  for (std::uint8_t byte : sent) {
    const std::optional<Key> key = byte == kEsc ? std::nullopt : KeyForLoneByte(byte, charset);
    if (!key) {
      plain = false;
      break;
    }
    expected.push_back(*key);
  }
  if (plain) Require(run.keys() == expected, "a stream without ESC gave other keys than its bytes");
  return 0;
}
