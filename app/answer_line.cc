/*
 * Turns one key into a change of an AnswerLine and a report of what the caller has to show.
 * ApplyKey settles the mode first, then picks a helper by key kind. Helpers that add characters go
 * through Put, which alone enforces the length limit; those that remove go through Erase. All of
 * them leave the cursor between 0 and the text's length, which the next key relies on. The
 * KeyEffect names the first changed index, so that a caller can redraw from there.
 */
#include "app/answer_line.h"

#include <algorithm>
#include <string_view>

namespace dirweave {

namespace {

constexpr char kBlank = ' ';
// Tab stops count from the start of the text, not from the screen's column 1.
constexpr std::size_t kTabWidth = 8;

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

// kInsert must stay out of this list: ApplyKey clears the mode before it toggles, so Ins could
// otherwise never switch insert mode off.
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

// The ranges are spelled out so that bytes above 0x7F count as separators, whatever the locale or
// the sign of char.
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
  // Overwriting lengthens the text only where it runs past the end: 8 blanks at cursor 0 of a
  // 255-character line still give 255, but 6 at cursor 250 of a 250-character line give 256 and
  // are refused.
  const std::size_t newLength = line.insertMode
                                    ? line.text.size() + characters.size()
                                    : std::max(line.text.size(), line.cursor + characters.size());
  if (newLength > AnswerLine::kMaxLength) return Ring();
  if (line.insertMode) {
    line.text.insert(line.cursor, characters);
  } else {
    // replace() cuts the count off at the end of the text, so characters written there or across
    // it extend the line.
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
  // At the end there is no character to step over, so a blank is typed; on a full line that rings
  // like any other character.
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
  // At the start the first character goes and the cursor stays at 0.
  if (line.cursor == 0) return Erase(line, 0, 1);
  // The cursor moves first, so that it indexes the character to remove and the change is reported
  // from there.
  --line.cursor;
  return Erase(line, line.cursor, 1);
}

KeyEffect Delete(AnswerLine& line) {
  if (line.cursor == line.text.size()) return Nothing();
  return Erase(line, line.cursor, 1);
}

KeyEffect Tab(AnswerLine& line) {
  // Gives 1 to 8 blanks, never none: cursor 2 gives 6, cursor 7 gives 1, cursor 8 gives 8.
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

}  // namespace

KeyEffect ApplyKey(AnswerLine& line, Key key) {
  if (LeavesInsertMode(key.kind)) line.insertMode = false;
  switch (key.kind) {
    case KeyKind::kEnter:
      return Finish();
    case KeyKind::kLeft:
      // The index is unsigned, so stepping left from 0 would wrap to a huge value.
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
  // Reached only by a value that matches none of the kinds listed above.
  return Nothing();
}

}  // namespace dirweave
