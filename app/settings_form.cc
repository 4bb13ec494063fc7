#include "app/settings_form.h"

#include <array>
#include <optional>

#include "app/answer_rules.h"
#include "app/edit_line.h"
#include "app/format_single.h"
#include "app/number_value.h"
#include "screen/form_layout.h"

namespace dirweave {

namespace {

constexpr int kEchoColumn = kAnswerColumn - 1;
constexpr char kRedoMessage[] = "Redo from start";
constexpr char kNoBorder[] = "0";

/// Where the answer to one question goes.
struct Field {
  std::string ConversionSettings::*answer;
  bool required;
};

/// The fields of the questions of kFormQuestions, in the same order.
constexpr std::array<Field, kFormQuestions.size()> kFields = {{
    {&ConversionSettings::inputFileName, true},
    {&ConversionSettings::pageTitle, true},
    {&ConversionSettings::backgroundPicture, false},
    {&ConversionSettings::tableBorder, false},
    {&ConversionSettings::outputFileName, true},
    {&ConversionSettings::fileReference, true},
    {&ConversionSettings::backName, true},
    {&ConversionSettings::backReference, true},
}};

/// Reads the field's answer on its row until the field accepts it.
std::string AskField(const Field& field, int row, TextScreen& screen, Keyboard& keyboard,
                     Display& display) {
  for (;;) {
    screen.MoveCursor(row, kAnswerColumn);
    std::string answer = ReadAnswer(screen, keyboard, display);
    if (!field.required || !answer.empty()) return answer;
  }
}

/// Writes the border width's value back onto its row of the form as a number.
void EchoBorder(const std::string& border, int row, TextScreen& screen) {
  const std::string echo = FormatSingle(RoundToSingle(NumberValue(border)));
  screen.MoveCursor(row, kEchoColumn);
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
  for (std::size_t index = 0; index < kFields.size(); ++index) {
    const Field& field = kFields[index];
    const int row = kFormQuestions[index].row;
    std::string& stored = settings.*field.answer;
    stored = AskField(field, row, screen, keyboard, display);
    if (field.answer == &ConversionSettings::tableBorder) {
      if (stored.empty()) stored = std::string(kNoBorder);
      EchoBorder(stored, row, screen);
    }
  }
}

}  // namespace dirweave
