#include "host/frame_renderer.h"

#include <algorithm>

#include "host/escape_codes.h"
#include "host/glyph_encoding.h"
#include "screen/colour_attribute.h"

namespace dirweave {

namespace {

using colour_attribute::BackgroundOf;

constexpr std::uint8_t kRestingColours = 0x07;

/// The colours to draw `cell` with when `current` is set: a blank needs only its background.
std::uint8_t ColoursFor(std::optional<std::uint8_t> current, const ScreenCell& cell) {
  if (current && IsBlankGlyph(cell.glyph) &&
      BackgroundOf(*current) == BackgroundOf(cell.attribute)) {
    return *current;
  }
  return cell.attribute;
}

std::size_t ColourChangeCost(std::optional<std::uint8_t> from, std::uint8_t to) {
  std::string change;
  AppendColourChange(change, from, to);
  return change.size();
}

}  // namespace

FrameRenderer::FrameRenderer(const TerminalTraits& traits, TerminalSize size) : traits_(traits) {
  Resize(size);
}

std::string FrameRenderer::Frame(const TextScreen& screen, CursorShape shape) {
  DrawCells(screen);
  if (shape == CursorShape::kHidden) {
    SetCursorVisible(false);
  } else {
    PlaceCursor(screen);
    ShowCursor(shape);
  }
  return TakeOutput();
}

std::string FrameRenderer::FinalFrame(const TextScreen& screen) {
  DrawCells(screen);
  PlaceCursor(screen);
  if (picture_.cursorShape) {
    out_ += DefaultCursorShapeCode(traits_.cursorShapeCodes);
    picture_.cursorShape.reset();
  }
  SetCursorVisible(true);
  out_ += KeyModeResetBytes();
  AppendColourChange(out_, picture_.colours, screen.Attribute());
  picture_.colours = screen.Attribute();
  return TakeOutput();
}

std::string FrameRenderer::HiddenCursor() {
  out_.clear();
  SetCursorVisible(false);
  return TakeOutput();
}

void FrameRenderer::Resize(TerminalSize size) {
  size_ = TerminalSize{std::max(size.rows, 1), std::max(size.columns, 1)};
  established_ = false;
  picture_.known.reset();
  picture_.cursor.reset();
}

void FrameRenderer::DrawCells(const TextScreen& screen) {
  out_.clear();
  moved_ = false;
  if (!established_) Establish();
  for (int row = 1; row <= VisibleRows(); ++row) PaintRow(screen, row);
  // The cursor is hidden while it travels over the screen, so it does not flicker.
  if (moved_ && picture_.cursorVisible != false) {
    out_.insert(0, kHideCursor);
    picture_.cursorVisible = false;
  }
}

void FrameRenderer::Establish() {
  out_ += kRunKeyModes;
  AppendColourChange(out_, std::nullopt, kRestingColours);
  AppendCursorPosition(out_, 1, 1);
  out_ += kEraseBelow;
  picture_.colours = kRestingColours;
  picture_.cursor = CursorPlace{1, 1, false};
  if (traits_.erasingKeepsBackground) {
    picture_.cells.fill(ScreenCell{32, kRestingColours});
    picture_.known.set();
  } else {
    picture_.known.reset();  // erased to the terminal's own colours: every cell is drawn
  }
  established_ = true;
  moved_ = true;
}

void FrameRenderer::PaintRow(const TextScreen& screen, int row) {
  int column = 1;
  while (column <= VisibleColumns()) {
    if (Matches(screen, row, column)) {
      ++column;
    } else if (IsBlankGlyph(screen.Cell(row, column).glyph) && traits_.erasingKeepsBackground) {
      column = PaintBlanks(screen, row, column);
    } else {
      Approach(screen, row, column);
      Put(screen.Cell(row, column), row, column);
      ++column;
    }
  }
}

int FrameRenderer::PaintBlanks(const TextScreen& screen, int row, int column) {
  const ScreenCell& blank = screen.Cell(row, column);
  int last = column;
  while (last < VisibleColumns() && IsBlankGlyph(screen.Cell(row, last + 1).glyph) &&
         BackgroundOf(screen.Cell(row, last + 1).attribute) == BackgroundOf(blank.attribute)) {
    ++last;
  }
  while (last > column && Matches(screen, row, last)) --last;
  const int count = last - column + 1;
  std::string erase;
  if (last == size_.columns) {
    erase = kEraseToLineEnd;
  } else {
    AppendEraseCharacters(erase, count);
  }
  // Erasing leaves the cursor at the start of the run, writing blanks moves it past the run:
  // what the way on to the next difference costs from each place counts too.
  std::size_t onFromStart = 0;
  std::size_t onFromEnd = 0;
  if (const int next = NextDifference(screen, row, last + 1); next != 0) {
    onFromStart = CheapestMove(CursorPlace{row, column, false}, row, next, size_.rows).size();
    onFromEnd = CheapestMove(CursorPlace{row, last + 1, false}, row, next, size_.rows).size();
  }
  Approach(screen, row, column);
  if (erase.size() + onFromStart < static_cast<std::size_t>(count) + onFromEnd) {
    UseColoursFor(blank);
    out_ += erase;
    Erase(blank, row, column, last);
  } else {
    for (int c = column; c <= last; ++c) Put(screen.Cell(row, c), row, c);
  }
  return last + 1;
}

void FrameRenderer::Approach(const TextScreen& screen, int row, int column) {
  const std::string move = CheapestMove(picture_.cursor, row, column, size_.rows);
  if (move.empty()) return;
  const std::optional<CursorPlace>& cursor = picture_.cursor;
  // Cells that already show the right thing may be cheaper to send again than to skip.
  if (cursor && !cursor->wrapPending && cursor->row == row && cursor->column < column &&
      CostOfRewriting(screen, row, cursor->column, column) <= move.size()) {
    for (int c = cursor->column; c < column; ++c) Put(screen.Cell(row, c), row, c);
    return;
  }
  out_ += move;
  moved_ = true;
  picture_.cursor = CursorPlace{row, column, false};
}

void FrameRenderer::Put(const ScreenCell& cell, int row, int column) {
  UseColoursFor(cell);
  AppendGlyph(out_, cell.glyph, traits_.charset);
  const std::size_t index = TerminalPicture::IndexOf(row, column);
  picture_.cells[index] = ScreenCell{cell.glyph, *picture_.colours};
  picture_.known.set(index);
  // In the terminal's last column the cursor stays put, with a wrap pending.
  const bool lastColumn = column == size_.columns;
  picture_.cursor = CursorPlace{row, lastColumn ? column : column + 1, lastColumn};
}

void FrameRenderer::UseColoursFor(const ScreenCell& cell) {
  const std::uint8_t colours = ColoursFor(picture_.colours, cell);
  AppendColourChange(out_, picture_.colours, colours);
  picture_.colours = colours;
}

void FrameRenderer::Erase(const ScreenCell& blank, int row, int first, int last) {
  for (int column = first; column <= last; ++column) {
    const std::size_t index = TerminalPicture::IndexOf(row, column);
    picture_.cells[index] = ScreenCell{blank.glyph, *picture_.colours};
    picture_.known.set(index);
  }
}

std::size_t FrameRenderer::CostOfRewriting(const TextScreen& screen, int row, int from,
                                           int to) const {
  std::size_t cost = 0;
  std::optional<std::uint8_t> colours = picture_.colours;
  for (int column = from; column < to; ++column) {
    const ScreenCell& cell = screen.Cell(row, column);
    const std::uint8_t needed = ColoursFor(colours, cell);
    cost += ColourChangeCost(colours, needed) + GlyphByteCount(cell.glyph, traits_.charset);
    colours = needed;
  }
  return cost;
}

int FrameRenderer::NextDifference(const TextScreen& screen, int row, int column) const {
  for (int c = column; c <= VisibleColumns(); ++c) {
    if (!Matches(screen, row, c)) return c;
  }
  return 0;
}

bool FrameRenderer::Matches(const TextScreen& screen, int row, int column) const {
  const std::size_t index = TerminalPicture::IndexOf(row, column);
  return picture_.known.test(index) && LookTheSame(picture_.cells[index], screen.Cell(row, column));
}

void FrameRenderer::PlaceCursor(const TextScreen& screen) {
  const int row = std::min(screen.CursorRow(), size_.rows);
  const int column = std::min({screen.CursorColumn(), TextScreen::kColumns, size_.columns});
  const std::optional<CursorPlace>& cursor = picture_.cursor;
  // A cursor held in the last column with a wrap pending is shown right there.
  if (cursor && cursor->row == row && cursor->column == column) return;
  out_ += CheapestMove(cursor, row, column, size_.rows);
  picture_.cursor = CursorPlace{row, column, false};
}

void FrameRenderer::ShowCursor(CursorShape shape) {
  if (picture_.cursorShape != shape) {
    out_ += CursorShapeCode(traits_.cursorShapeCodes, shape);
    picture_.cursorShape = shape;
  }
  SetCursorVisible(true);
}

void FrameRenderer::SetCursorVisible(bool visible) {
  if (picture_.cursorVisible == visible) return;
  out_ += visible ? kShowCursor : kHideCursor;
  picture_.cursorVisible = visible;
}

std::string FrameRenderer::TakeOutput() {
  std::string frame;
  frame.swap(out_);
  return frame;
}

int FrameRenderer::VisibleRows() const { return std::min(TextScreen::kRows, size_.rows); }

int FrameRenderer::VisibleColumns() const { return std::min(TextScreen::kColumns, size_.columns); }

}  // namespace dirweave
