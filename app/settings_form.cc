#include "app/settings_form.h"

#include <array>
#include <optional>

#include "app/answer_rules.h"
#include "app/edit_line.h"
#include "app/format_single.h"
#include "app/number_value.h"

namespace dirweave {

namespace {

constexpr int kAnswerColumn = 30;
constexpr int kBorderRow = 7;
constexpr int kEchoColumn = kAnswerColumn - 1;
constexpr char kRedoMessage[] = "Redo from start";
constexpr char kNoBorder[] = "0";

/// One question of the form: its row and where its answer goes.
struct Field {
  int row;
  std::string ConversionSettings::*answer;
  bool required;
};

constexpr std::array<Field, 8> kFields = {{
    {4, &ConversionSettings::inputFileName, true},
    {5, &ConversionSettings::pageTitle, true},
    {6, &ConversionSettings::backgroundPicture, false},
    {kBorderRow, &ConversionSettings::tableBorder, false},
    {8, &ConversionSettings::outputFileName, true},
    {9, &ConversionSettings::fileReference, true},
    {10, &ConversionSettings::backName, true},
    {11, &ConversionSettings::backReference, true},
}};

/// Reads the field's answer at its place until the field accepts it.
std::string AskField(const Field& field, TextScreen& screen, Keyboard& keyboard, Display& display) {
  for (;;) {
    screen.MoveCursor(field.row, kAnswerColumn);
    std::string answer = ReadAnswer(screen, keyboard, display);
    if (!field.required || !answer.empty()) return answer;
  }
}

/// Writes the border width's value back onto the form as a number.
void EchoBorder(const std::string& border, TextScreen& screen) {
  const std::string echo = FormatSingle(RoundToSingle(NumberValue(border)));
  screen.MoveCursor(kBorderRow, kEchoColumn);
  screen.WriteLine(echo);
}

}  // namespace

std::string ReadAnswer(TextScreen& screen, Keyboard& keyboard, Display& display) {
  for (;;) {
    const std::string line = EditLine(screen, keyboard, display);
    screen.WriteLine("");
    if (std::optional<std::string> answer = AnswerFromLine(line)) return *answer;
    screen.WriteLine("");
    screen.WriteLine(kRedoMessage);
  }
}

void SettingsForm(ConversionSettings& settings, TextScreen& screen, Keyboard& keyboard,
                  Display& display) {
  for (const Field& field : kFields) {
    std::string& stored = settings.*field.answer;
    stored = AskField(field, screen, keyboard, display);
    if (field.answer == &ConversionSettings::tableBorder) {
      if (stored.empty()) stored = std::string(kNoBorder);
      EchoBorder(stored, screen);
    }
  }
}

}  // namespace dirweave
