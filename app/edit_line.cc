#include "app/edit_line.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/program_stop.h"

namespace dirweave {

namespace {

constexpr char kBlank = ' ';
constexpr std::size_t kTabWidth = 8;
constexpr char kBreakText[] = "*Break*";

// ---- The editing keys, on the text alone ----

KeyEffect Nothing() { return KeyEffect{}; }

KeyEffect Ring() {
  KeyEffect effect;
  effect.bell = true;
  return effect;
}

KeyEffect ChangedFrom(std::size_t index) {
  KeyEffect effect;
  effect.changedFrom = index;
  return effect;
}

bool LeavesInsertMode(KeyKind kind) {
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
    case KeyKind::kBreak:
      return true;
    default:
      return false;
  }
}

bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

/// The first character of the word before `cursor`, or 0 when there is none.
std::size_t WordStartBefore(const std::string& text, std::size_t cursor) {
  while (cursor > 0 && !IsWordCharacter(text[cursor - 1])) --cursor;
  while (cursor > 0 && IsWordCharacter(text[cursor - 1])) --cursor;
  return cursor;
}

/// Past the rest of the word at `cursor` and what follows it: the first character of the next
/// word, or the end when there is none.
std::size_t NextWordStart(const std::string& text, std::size_t cursor) {
  while (cursor < text.size() && IsWordCharacter(text[cursor])) ++cursor;
  while (cursor < text.size() && !IsWordCharacter(text[cursor])) ++cursor;
  return cursor;
}

/// Puts `characters` at the cursor, overwriting or inserting, and moves the cursor past them;
/// all or nothing.
KeyEffect Put(AnswerLine& line, std::string_view characters) {
  const std::size_t newLength = line.insertMode
                                    ? line.text.size() + characters.size()
                                    : std::max(line.text.size(), line.cursor + characters.size());
  if (newLength > AnswerLine::kMaxLength) return Ring();
  if (line.insertMode) {
    line.text.insert(line.cursor, characters);
  } else {
    line.text.replace(line.cursor, characters.size(), characters);
  }
  const std::size_t changed = line.cursor;
  line.cursor += characters.size();
  return ChangedFrom(changed);
}

KeyEffect MoveTo(AnswerLine& line, std::size_t cursor) {
  line.cursor = cursor;
  return Nothing();
}

KeyEffect Right(AnswerLine& line) {
  if (line.cursor == line.text.size()) return Put(line, std::string_view(&kBlank, 1));
  return MoveTo(line, line.cursor + 1);
}

/// Deletes `count` characters from `at`, which must lie in the text.
KeyEffect Erase(AnswerLine& line, std::size_t at, std::size_t count) {
  line.text.erase(at, count);
  return ChangedFrom(at);
}

KeyEffect DeleteToEnd(AnswerLine& line) {
  if (line.cursor == line.text.size()) return Nothing();
  return Erase(line, line.cursor, line.text.size() - line.cursor);
}

KeyEffect EraseAll(AnswerLine& line) {
  line.cursor = 0;
  if (line.text.empty()) return Nothing();
  return Erase(line, 0, line.text.size());
}

KeyEffect Backspace(AnswerLine& line) {
  if (line.text.empty()) return Nothing();
  if (line.cursor == 0) return Erase(line, 0, 1);
  --line.cursor;
  return Erase(line, line.cursor, 1);
}

KeyEffect Delete(AnswerLine& line) {
  if (line.cursor == line.text.size()) return Nothing();
  return Erase(line, line.cursor, 1);
}

KeyEffect Tab(AnswerLine& line) {
  const std::string blanks(kTabWidth - line.cursor % kTabWidth, kBlank);
  return Put(line, blanks);
}

KeyEffect Type(AnswerLine& line, std::uint8_t character) {
  if (character == 0) return Nothing();
  const char typed = static_cast<char>(character);
  return Put(line, std::string_view(&typed, 1));
}

KeyEffect Finish() {
  KeyEffect effect;
  effect.finished = true;
  return effect;
}

KeyEffect Stop() {
  KeyEffect effect;
  effect.stop = true;
  return effect;
}

// ---- Where the line stands on the screen ----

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
    const int lastRow = lineRows_.back();
    if (lastRow < TextScreen::kScrollRows) {
      screen_.MoveCursor(lastRow + 1, 1);
    } else {
      StepPastEnd(lastRow);
    }
  }

  /// Writes "*Break*" from the cell of `index` over what is there, each cell keeping its
  /// colours; the current colour is the same afterwards.
  void WriteBreak(std::size_t index) {
    PlaceCursor(index);
    for (const char glyph : std::string_view(kBreakText)) WriteKeepingColour(glyph);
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
    WriteKeepingColour(static_cast<char>(screen_.Cell(row, TextScreen::kColumns).glyph));
  }

  /// Writes `glyph` at the cursor by the writing rule in the colours of the cell it lands in.
  /// A glyph that lands on a row the line end has just scrolled in takes the current colour,
  /// which is that row's colour.
  void WriteKeepingColour(char glyph) {
    int row = screen_.CursorRow();
    int column = screen_.CursorColumn();
    const std::string_view text(&glyph, 1);
    if (column > TextScreen::kColumns) {
      if (row >= TextScreen::kScrollRows) {
        screen_.WriteText(text);
        return;
      }
      ++row;
      column = 1;
    }
    const int foreground = screen_.Foreground();
    const int background = screen_.Background();
    const std::uint8_t attribute = screen_.Cell(row, column).attribute;
    screen_.SetColour((attribute & 0x0F) + ((attribute & 0x80) != 0 ? 16 : 0),
                      (attribute >> 4) & 0x07);
    screen_.MoveCursor(row, column);
    screen_.WriteText(text);
    screen_.SetColour(foreground, background);
  }

  TextScreen& screen_;
  int startColumn_;
  std::vector<int> lineRows_;
};

CursorShape ShapeFor(const AnswerLine& line) {
  return line.insertMode ? CursorShape::kBlock : CursorShape::kUnderline;
}

}  // namespace

KeyEffect ApplyKey(AnswerLine& line, Key key) {
  if (LeavesInsertMode(key.kind)) line.insertMode = false;
  switch (key.kind) {
    case KeyKind::kEnter:
      return Finish();
    case KeyKind::kLeft:
      return MoveTo(line, line.cursor > 0 ? line.cursor - 1 : 0);
    case KeyKind::kRight:
      return Right(line);
    case KeyKind::kWordLeft:
      return MoveTo(line, WordStartBefore(line.text, line.cursor));
    case KeyKind::kWordRight:
      return MoveTo(line, NextWordStart(line.text, line.cursor));
    case KeyKind::kHome:
      return MoveTo(line, 0);
    case KeyKind::kEnd:
      return MoveTo(line, line.text.size());
    case KeyKind::kDeleteToEnd:
      return DeleteToEnd(line);
    case KeyKind::kEscape:
      return EraseAll(line);
    case KeyKind::kBackspace:
      return Backspace(line);
    case KeyKind::kDelete:
      return Delete(line);
    case KeyKind::kTab:
      return Tab(line);
    case KeyKind::kInsert:
      line.insertMode = !line.insertMode;
      return Nothing();
    case KeyKind::kBreak:
      return Stop();
    case KeyKind::kRefused:
      return Ring();
    case KeyKind::kCharacter:
      return Type(line, key.character);
    case KeyKind::kCtrlEnter:
    case KeyKind::kSilent:
    case KeyKind::kOther:
      return Nothing();
  }
  return Nothing();
}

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
      throw ProgramStop{};
    }
    if (effect.finished) {
      cells.PlaceCursor(line.cursor);
      return line.text;
    }
  }
}

}  // namespace dirweave
