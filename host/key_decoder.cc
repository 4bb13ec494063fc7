#include "host/key_decoder.h"

#include "host/character_key.h"

namespace dirweave {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kDel = 127;
constexpr std::uint8_t kBackspace = 8;

bool IsParameterByte(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
bool IsFinalByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

Key Other() { return Key::Of(KeyKind::kOther); }

}  // namespace

KeyDecoder::KeyDecoder(Charset charset) : charset_(charset) {}

void KeyDecoder::Feed(std::uint8_t byte, Time now) {
  Expire(now);
  lastByte_ = now;
  if (utf8_.Pending()) {
    Utf8(byte);
    return;
  }
  switch (state_) {
    case State::kGround:
      Ground(byte);
      return;
    case State::kEscape:
      Escape(byte);
      return;
    case State::kSequence:
      Sequence(byte);
      return;
    case State::kLinuxFunction:
      LinuxFunction(byte);
      return;
  }
}

void KeyDecoder::Expire(Time now) {
  if (!Pending() || now - lastByte_ < kSequenceWait) return;
  if (utf8_.Pending()) {
    utf8_.Reset();
    Emit(Other());
  } else if (state_ == State::kEscape) {
    if (alt_) Emit(Key::Of(KeyKind::kEscape));
    Emit(Key::Of(KeyKind::kEscape));
  } else if (state_ == State::kSequence && parameters_.empty() && !alt_) {
    // ESC [ or ESC O and nothing more: Alt with '[' or 'O'.
    Emit(KeyForAltByte(kind_ == SequenceKind::kSs3 ? 'O' : '['));
  } else {
    Emit(Other());
  }
  state_ = State::kGround;
}

std::optional<KeyDecoder::Time> KeyDecoder::Deadline() const {
  if (!Pending()) return std::nullopt;
  return lastByte_ + kSequenceWait;
}

std::optional<Key> KeyDecoder::TakeKey() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Reset() {
  keys_.clear();
  utf8_.Reset();
  state_ = State::kGround;
}

void KeyDecoder::Ground(std::uint8_t byte) {
  if (byte == kEsc) {
    state_ = State::kEscape;
    alt_ = false;
  } else if (byte == kDel || byte == kBackspace) {
    Emit(Key::Of(KeyKind::kBackspace));
  } else if (byte < 0x80) {
    Emit(KeyForByte(byte));
  } else {
    NonAscii(byte);
  }
}

void KeyDecoder::Escape(std::uint8_t byte) {
  if (byte == '[' || byte == 'O') {
    state_ = State::kSequence;
    kind_ = byte == '[' ? SequenceKind::kCsi : SequenceKind::kSs3;
    parameters_.clear();
  } else if (byte == kEsc) {
    // ESC ESC: Alt with the sequence that follows, or two Esc keys. A third ESC settles the
    // first as the Esc key.
    if (alt_) Emit(Key::Of(KeyKind::kEscape));
    alt_ = true;
  } else if (alt_) {
    // ESC ESC x: the Esc key, then Alt with x.
    Emit(Key::Of(KeyKind::kEscape));
    Finish(KeyForAltByte(byte));
  } else {
    Finish(KeyForAltByte(byte));
  }
}

void KeyDecoder::Sequence(std::uint8_t byte) {
  if (kind_ == SequenceKind::kCsi && parameters_.empty() && byte == '[') {
    state_ = State::kLinuxFunction;
  } else if (byte == '$' && kind_ == SequenceKind::kCsi) {
    // rxvt ends its shifted keys with '$', which is an intermediate byte elsewhere.
    Finish(KeyForSequence(kind_, parameters_, '$', alt_));
  } else if (IsParameterByte(byte)) {
    parameters_ += static_cast<char>(byte);
  } else if (IsFinalByte(byte)) {
    Finish(KeyForSequence(kind_, parameters_, static_cast<char>(byte), alt_));
  } else {
    BreakOff(byte);
  }
}

void KeyDecoder::LinuxFunction(std::uint8_t byte) {
  if (IsFinalByte(byte)) {
    Finish(KeyForSequence(SequenceKind::kLinuxFunction, "", static_cast<char>(byte), alt_));
  } else {
    BreakOff(byte);
  }
}

void KeyDecoder::NonAscii(std::uint8_t byte) {
  switch (charset_) {
    case Charset::kUtf8:
      Utf8(byte);
      return;
    case Charset::kCp437:
      Emit(Key::Char(byte));
      return;
    case Charset::kAscii:
      Emit(Other());
      return;
  }
}

void KeyDecoder::Utf8(std::uint8_t byte) {
  switch (utf8_.Feed(byte)) {
    case Utf8Reader::Step::kNeedMore:
      return;
    case Utf8Reader::Step::kComplete:
      Emit(KeyForCharacter(utf8_.character()));
      return;
    case Utf8Reader::Step::kInvalid:
      Emit(Other());
      return;
    case Utf8Reader::Step::kBroken:
      Emit(Other());
      Ground(byte);
      return;
  }
}

void KeyDecoder::BreakOff(std::uint8_t byte) {
  // A control byte or ESC inside a sequence ends it unfinished; the byte then counts alone.
  Finish(Other());
  Ground(byte);
}

void KeyDecoder::Finish(Key key) {
  Emit(key);
  state_ = State::kGround;
}

bool KeyDecoder::Pending() const { return state_ != State::kGround || utf8_.Pending(); }

}  // namespace dirweave
