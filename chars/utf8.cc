/*
 * Encodes characters as UTF-8 and decodes them byte by byte. Start takes the payload bits of a
 * lead byte and sets how many continuation bytes must follow and the least value they may yield;
 * Feed shifts in six bits per byte and judges the value after the last one. IsWellFormedUtf8 runs
 * a reader over the whole text.
 */
#include "chars/utf8.h"

namespace dirweave {

namespace {

constexpr char32_t kLastCharacter = 0x10FFFF;

bool IsSurrogate(char32_t character) { return character >= 0xD800 && character <= 0xDFFF; }

char Byte(char32_t value) { return static_cast<char>(static_cast<unsigned char>(value)); }

}  // namespace

void AppendUtf8(std::string& out, char32_t character) {
  if (character < 0x80) {
    out += Byte(character);
  } else if (character < 0x800) {
    // U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
    out += Byte(0xC0 | (character >> 6));
    out += Byte(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    out += Byte(0xE0 | (character >> 12));
    out += Byte(0x80 | ((character >> 6) & 0x3F));
    out += Byte(0x80 | (character & 0x3F));
  } else {
    out += Byte(0xF0 | (character >> 18));
    out += Byte(0x80 | ((character >> 12) & 0x3F));
    out += Byte(0x80 | ((character >> 6) & 0x3F));
    out += Byte(0x80 | (character & 0x3F));
  }
}

bool IsWellFormedUtf8(std::string_view text) {
  Utf8Reader reader;
  for (const char byte : text) {
    const Utf8Reader::Step step = reader.Feed(static_cast<std::uint8_t>(byte));
    if (step == Utf8Reader::Step::kInvalid || step == Utf8Reader::Step::kBroken) return false;
  }
  // A text that stops inside a character has met no bad byte, so only the pending count reveals
  // it.
  return !reader.Pending();
}

Utf8Reader::Step Utf8Reader::Feed(std::uint8_t byte) {
  if (remaining_ == 0) return Start(byte);
  if ((byte & 0xC0) != 0x80) {
    // Cleared so that the same byte, fed again, is read as the start of a character.
    remaining_ = 0;
    return Step::kBroken;
  }
  character_ = (character_ << 6) | (byte & 0x3Fu);
  if (--remaining_ > 0) return Step::kNeedMore;
  // E0 80 80 assembles to 0, below its minimum 0x800; ED A0 80 to the surrogate 0xD800; F4 90 80
  // 80 to 0x110000.
  if (character_ < minimum_ || IsSurrogate(character_) || character_ > kLastCharacter) {
    return Step::kInvalid;
  }
  return Step::kComplete;
}

Utf8Reader::Step Utf8Reader::Start(std::uint8_t byte) {
  if (byte < 0x80) {
    character_ = byte;
    return Step::kComplete;
  }
  // C0 and C1 are left out because they could only yield values below 0x80.
  if (byte >= 0xC2 && byte <= 0xDF) {
    character_ = byte & 0x1Fu;
    minimum_ = 0x80;
    remaining_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    character_ = byte & 0x0Fu;
    minimum_ = 0x800;
    remaining_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    character_ = byte & 0x07u;
    minimum_ = 0x10000;
    remaining_ = 3;
  } else {
    return Step::kInvalid;
  }
  return Step::kNeedMore;
}

}  // namespace dirweave
