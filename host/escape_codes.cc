#include "host/escape_codes.h"

#include <array>

#include "screen/colour_attribute.h"

namespace dirweave {

namespace {

using colour_attribute::BackgroundOf;
using colour_attribute::Blinks;
using colour_attribute::ForegroundOf;

constexpr std::string_view kIntroducer = "\x1b[";

/// CSI, then `count` unless it is 1, then `final`.
void AppendCountedMove(std::string& out, int count, char final) {
  out += kIntroducer;
  if (count != 1) out += std::to_string(count);
  out += final;
}

void AppendParameter(std::string& out, bool& first, int value) {
  if (!first) out += ';';
  first = false;
  out += std::to_string(value);
}

int ForegroundCode(int colour) { return (colour < 8 ? 30 : 90) + AnsiColourIndex(colour); }
int BackgroundCode(int colour) { return 40 + AnsiColourIndex(colour); }

}  // namespace

std::string_view KeyModeResetBytes() { return kResetKeyModes; }

void AppendCursorPosition(std::string& out, int row, int column) {
  out += kIntroducer;
  if (row != 1 || column != 1) out += std::to_string(row);
  if (column != 1) {
    out += ';';
    out += std::to_string(column);
  }
  out += 'H';
}

void AppendCursorRight(std::string& out, int count) { AppendCountedMove(out, count, 'C'); }
void AppendCursorLeft(std::string& out, int count) { AppendCountedMove(out, count, 'D'); }
void AppendCursorDown(std::string& out, int count) { AppendCountedMove(out, count, 'B'); }
void AppendCursorUp(std::string& out, int count) { AppendCountedMove(out, count, 'A'); }
void AppendCursorColumn(std::string& out, int column) { AppendCountedMove(out, column, 'G'); }
void AppendEraseCharacters(std::string& out, int count) { AppendCountedMove(out, count, 'X'); }

int AnsiColourIndex(int colour) {
  static constexpr std::array<int, 8> kAnsiOf = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsiOf[static_cast<std::size_t>(colour % 8)];
}

void AppendColourChange(std::string& out, std::optional<std::uint8_t> from, std::uint8_t to) {
  if (from == to) return;
  out += kIntroducer;
  bool first = true;
  if (!from) AppendParameter(out, first, 0);
  const std::uint8_t before = from.value_or(0x07);
  const bool blinkBefore = from && Blinks(*from);
  if (Blinks(to) != blinkBefore) AppendParameter(out, first, Blinks(to) ? 5 : 25);
  if (!from || ForegroundOf(before) != ForegroundOf(to)) {
    AppendParameter(out, first, ForegroundCode(ForegroundOf(to)));
  }
  if (!from || BackgroundOf(before) != BackgroundOf(to)) {
    AppendParameter(out, first, BackgroundCode(BackgroundOf(to)));
  }
  out += 'm';
}

std::string_view CursorShapeCode(CursorShapeCodes codes, CursorShape shape) {
  // A PC cursor blinks: the blinking underline and block, or the Linux console's underline
  // and lower half.
  const bool underline = shape == CursorShape::kUnderline;
  if (codes == CursorShapeCodes::kLinuxConsole) return underline ? "\x1b[?2c" : "\x1b[?4c";
  return underline ? "\x1b[3 q" : "\x1b[1 q";
}

std::string_view DefaultCursorShapeCode(CursorShapeCodes codes) {
  return codes == CursorShapeCodes::kLinuxConsole ? "\x1b[?0c" : "\x1b[0 q";
}

}  // namespace dirweave
