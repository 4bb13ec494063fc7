#include "app/edit_line.h"

#include <string_view>
#include <vector>

#include "app/answer_line.h"
#include "app/break_text.h"
#include "errors/program_stop.h"

namespace dirweave {

namespace {

constexpr char kBlank = ' ';

/// The cells of one edit. The start cell is the screen cursor when the edit begins. The line
/// occupies screen lines: line 0 is the start row, each further line is reached by the writing
/// rule's line end from the one before (which may scroll rows 1-24 and so move the earlier
/// ones up). Only the rows of lines the edit has reached are known.
class AnswerCells {
 public:
  explicit AnswerCells(TextScreen& screen)
      : screen_(screen), startColumn_(screen.CursorColumn()), lineRows_{screen.CursorRow()} {}

  /// Writes `text` from index `from` to its end again, then blanks up to `oldLength`.
  void Redraw(const std::string& text, std::size_t from, std::size_t oldLength) {
    std::string shown = text.substr(from);
    if (oldLength > text.size()) shown.append(oldLength - text.size(), kBlank);
    std::size_t index = from;
    for (std::size_t done = 0; done < shown.size();) {
      const Place place = PlaceOf(index);
      const std::size_t room = static_cast<std::size_t>(TextScreen::kColumns + 1 - place.column);
      const std::string_view segment = std::string_view(shown).substr(done, room);
      if (place.line < lineRows_.size()) {
        screen_.MoveCursor(lineRows_[place.line], place.column);
        screen_.WriteText(segment);
      } else {
        WriteOnNewLine(segment);
      }
      done += segment.size();
      index += segment.size();
    }
  }

  /// Puts the model cursor on the cell of `index` (0 to the text's length).
  void PlaceCursor(std::size_t index) {
    const Place place = PlaceOf(index);
    if (place.line < lineRows_.size()) {
      screen_.MoveCursor(lineRows_[place.line], place.column);
      return;
    }
    // The line ends exactly at the end of its last row: as after writing it, the cursor stands
    // past column 80 of that row, and only the next glyph starts the next row.
    StepPastEnd(lineRows_.back());
  }

  /// Writes "*Break*" from the cell of `index` over what is there, each cell keeping its
  /// colours; the current colour is the same afterwards.
  void WriteBreak(std::size_t index) {
    PlaceCursor(index);
    WriteBreakText(screen_);
  }

 private:
  struct Place {
    std::size_t line;
    int column;
  };

  Place PlaceOf(std::size_t index) const {
    const std::size_t offset = static_cast<std::size_t>(startColumn_ - 1) + index;
    const std::size_t columns = TextScreen::kColumns;
    return Place{offset / columns, static_cast<int>(offset % columns) + 1};
  }

  /// Writes the first segment of a line not reached before. It goes after a line end from the
  /// last known line; when that scrolls, the known lines on rows 1-24 move up with the screen.
  void WriteOnNewLine(std::string_view segment) {
    StepPastEnd(lineRows_.back());
    const long scrollsBefore = screen_.ScrollCount();
    screen_.WriteText(segment);
    const int scrolled = static_cast<int>(screen_.ScrollCount() - scrollsBefore);
    for (int& row : lineRows_) {
      if (row <= TextScreen::kScrollRows) row -= scrolled;
    }
    lineRows_.push_back(screen_.CursorRow());
  }

  /// Leaves the model cursor past column 80 of `row`, where the next glyph written starts the
  /// next line. Column 80 is written again exactly as it is.
  void StepPastEnd(int row) {
    screen_.MoveCursor(row, TextScreen::kColumns);
    WriteKeepingColour(screen_, static_cast<char>(screen_.Cell(row, TextScreen::kColumns).glyph));
  }

  TextScreen& screen_;
  int startColumn_;
  std::vector<int> lineRows_;
};

CursorShape ShapeFor(const AnswerLine& line) {
  return line.insertMode ? CursorShape::kBlock : CursorShape::kUnderline;
}

}  // namespace

std::string EditLine(TextScreen& screen, Keyboard& keyboard, Display& display) {
  AnswerLine line;
  AnswerCells cells(screen);
  for (;;) {
    cells.PlaceCursor(line.cursor);
    display.Show(screen, ShapeFor(line));
    const std::size_t oldLength = line.text.size();
    const KeyEffect effect = ApplyKey(line, keyboard.ReadKey());
    if (effect.bell) display.Bell();
    if (effect.changedFrom) cells.Redraw(line.text, *effect.changedFrom, oldLength);
    if (effect.stop) {
      keyboard.DiscardTypeAhead();
      cells.WriteBreak(line.cursor);
      throw ProgramStop{StopCause::kBreakKey};
    }
    if (effect.finished) {
      cells.PlaceCursor(line.cursor);
      return line.text;
    }
  }
}

}  // namespace dirweave
