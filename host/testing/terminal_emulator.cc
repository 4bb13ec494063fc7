#include "host/testing/terminal_emulator.h"

#include <algorithm>
#include <sstream>

namespace dirweave::test {

namespace {

int Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::vector<int> Numbers(const std::string& parameters) {
  std::vector<int> values;
  std::stringstream stream(parameters);
  std::string item;
  while (std::getline(stream, item, ';')) values.push_back(item.empty() ? -1 : std::stoi(item));
  return values;
}

}  // namespace

TerminalEmulator::TerminalEmulator(int rows, int columns, bool utf8, bool eraseKeepsBackground)
    : rows_(rows),
      columns_(columns),
      utf8_(utf8),
      eraseKeepsBackground_(eraseKeepsBackground),
      cells_(static_cast<std::size_t>(rows * columns)) {}

void TerminalEmulator::Feed(std::string_view bytes) {
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (state_ == State::kEscape) {
      if (c == '[') {
        state_ = State::kSequence;
        sequence_.clear();
      } else {
        state_ = State::kGround;
        if (c == '>' || c == '=') {
          applicationKeypad_ = c == '=';
        } else {
          unknown_.push_back(std::string("\x1b") + c);
        }
      }
    } else if (state_ == State::kSequence) {
      if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kGround;
        Sequence(sequence_, c);
      } else {
        sequence_ += c;
      }
    } else if (pendingBytes_ > 0) {
      pendingCharacter_ += c;
      if (--pendingBytes_ == 0) Print(pendingCharacter_);
    } else if (c == '\x1b') {
      state_ = State::kEscape;
    } else if (byte < 0x20 || byte == 0x7F) {
      Control(c);
    } else if (utf8_ && byte >= 0x80) {
      pendingCharacter_ = std::string(1, c);
      pendingBytes_ = Utf8Length(byte) - 1;
    } else {
      Print(std::string(1, c));
    }
  }
}

const EmulatedCell& TerminalEmulator::Cell(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

std::string TerminalEmulator::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) text += Cell(row, column).glyph;
  return text;
}

void TerminalEmulator::Print(const std::string& glyph) {
  if (wrapPending_) {
    column_ = 1;
    LineFeed();
  }
  At(row_, column_) = EmulatedCell{glyph, pen_.foreground, pen_.background, pen_.blink};
  if (column_ == columns_) {
    wrapPending_ = true;
  } else {
    ++column_;
  }
}

void TerminalEmulator::LineFeed() {
  wrapPending_ = false;
  if (row_ < rows_) {
    ++row_;
    return;
  }
  ++scrolls_;
  cells_.erase(cells_.begin(), cells_.begin() + columns_);
  cells_.resize(static_cast<std::size_t>(rows_ * columns_));
}

void TerminalEmulator::Control(char byte) {
  switch (byte) {
    case '\r':
      column_ = 1;
      wrapPending_ = false;
      return;
    case '\n':
      LineFeed();
      return;
    case '\b':
      if (column_ > 1 && !wrapPending_) --column_;
      wrapPending_ = false;
      return;
    case '\a':
      ++bells_;
      return;
    default:
      unknown_.push_back(std::string(1, byte));
  }
}

void TerminalEmulator::Sequence(const std::string& parameters, char final) {
  const bool isPrivate = !parameters.empty() && parameters[0] == '?';
  const bool hasSpace = !parameters.empty() && parameters.back() == ' ';
  std::string digits = parameters.substr(isPrivate ? 1 : 0);
  if (hasSpace) digits.pop_back();
  const std::vector<int> values = Numbers(digits);
  const int count = std::max(1, Parameter(values, 0, 1));
  if (isPrivate && (final == 'h' || final == 'l') && digits == "25") {
    cursorVisible_ = final == 'h';
  } else if (isPrivate && (final == 'h' || final == 'l') && digits == "1") {
    applicationCursorKeys_ = final == 'h';
  } else if (isPrivate && (final == 'h' || final == 'l') && digits == "1036") {
    metaSendsEscape_ = final == 'h';
  } else if (isPrivate && final == 'c') {
    cursorShape_ = 100 + Parameter(values, 0, 0);
  } else if (hasSpace && final == 'q') {
    cursorShape_ = Parameter(values, 0, 0);
  } else if (isPrivate || hasSpace) {
    unknown_.push_back("\x1b[" + parameters + final);
  } else if (final == 'H' || final == 'f') {
    row_ = std::clamp(Parameter(values, 0, 1), 1, rows_);
    column_ = std::clamp(Parameter(values, 1, 1), 1, columns_);
    wrapPending_ = false;
  } else if (final == 'A' || final == 'B') {
    row_ = std::clamp(row_ + (final == 'B' ? count : -count), 1, rows_);
    wrapPending_ = false;
  } else if (final == 'C' || final == 'D') {
    column_ = std::clamp(column_ + (final == 'C' ? count : -count), 1, columns_);
    wrapPending_ = false;
  } else if (final == 'G') {
    column_ = std::clamp(count, 1, columns_);
    wrapPending_ = false;
  } else if (final == 'X') {
    EraseCells(row_, column_, std::min(columns_, column_ + count - 1));
  } else if (final == 'K' && Parameter(values, 0, 0) == 0) {
    EraseCells(row_, column_, columns_);
  } else if (final == 'J' && (Parameter(values, 0, 0) == 0 || Parameter(values, 0, 0) == 2)) {
    const bool all = Parameter(values, 0, 0) == 2;
    EraseCells(row_, all ? 1 : column_, columns_);
    for (int row = 1; row <= rows_; ++row) {
      if (row > row_ || (all && row < row_)) EraseCells(row, 1, columns_);
    }
  } else if (final == 'm') {
    for (const int value : ApplySgr(parameters, pen_)) {
      unknown_.push_back("SGR " + std::to_string(value));
    }
  } else {
    unknown_.push_back("\x1b[" + parameters + final);
  }
}

void TerminalEmulator::EraseCells(int row, int first, int last) {
  for (int column = first; column <= last; ++column) {
    EmulatedCell& cell = At(row, column);
    cell = EmulatedCell{};
    if (eraseKeepsBackground_) cell.background = pen_.background;
  }
}

EmulatedCell& TerminalEmulator::At(int row, int column) {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

int TerminalEmulator::Parameter(const std::vector<int>& values, std::size_t index,
                                int fallback) const {
  if (index >= values.size() || values[index] < 0) return fallback;
  return values[index];
}

}  // namespace dirweave::test
