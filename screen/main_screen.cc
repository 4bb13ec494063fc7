/*
 * Paints the form screen from back to front: clear, filled frame, title and separator, labels,
 * contact line. Text goes in at the screen's cursor in its current colour, so the order of the
 * moves, colours and writes decides the picture. The labels and their rows come from the form
 * layout table, whose widths are checked at compile time.
 */
#include "screen/main_screen.h"

#include <string>
#include <string_view>

#include "build_settings.h"
#include "netlib/draw_window.h"
#include "screen/form_layout.h"

namespace dirweave {

namespace {

constexpr std::string_view kTitle = "DIRWEAVE converter - Version ";
constexpr std::string_view kContactPrefix = "       To contact author : ";
constexpr std::size_t kLineLength = 80;

// A 28-character label from column 2 fills columns 2-29, which leaves column 30 for the answer.
constexpr bool LabelsEndAtTheAnswer() {
  for (const FormQuestion& question : kFormQuestions) {
    if (kLabelColumn + static_cast<int>(question.label.size()) != kAnswerColumn) return false;
  }
  return true;
}
static_assert(LabelsEndAtTheAnswer(), "each answer follows its label's blank directly");

/// The yellow-on-blue single-line frame over rows 1-12, filled, without title or shadow.
WindowSpec FormWindow() {
  // Background 9 packs as 9 & 7 = 1, so the frame has the same attribute 0x1E as the title's 14 on
  // 1.
  return WindowSpec{
      .top = 1,
      .width = 79,
      .bottom = 11,
      .left = 1,
      .foreground = 14,
      .background = 9,
      .frameStyle = 1,
      .fill = 1,
      .title = "",
      .shadow = 0,
      .shadowForeground = 8,
      .shadowBackground = 8,
  };
}

/// 195, seventy-eight 196, 180: a line across the frame joining both sides.
std::string Separator() {
  std::string line(kLineLength, static_cast<char>(196));
  line.front() = static_cast<char>(195);
  line.back() = static_cast<char>(180);
  return line;
}

}  // namespace

std::string ContactLine(std::string_view contactText) {
  std::string line(kContactPrefix);
  line += contactText;
  if (line.size() < kLineLength) line.append(kLineLength - line.size(), ' ');
  return line;
}

void MainScreen(TextScreen& screen, std::string_view versionText) {
  // Clearing uses the colour set by the caller, and the rows below the contact line keep it.
  screen.ClearScreen();
  WindowSpec window = FormWindow();
  DrawWindow(screen, window);

  screen.MoveCursor(2, 12);
  screen.SetColour(14, 1);
  screen.WriteLine(std::string(kTitle) + std::string(versionText));
  // The title's line end left the cursor at row 3, column 1, so these 80 characters also replace
  // the frame's sides there.
  screen.WriteLine(Separator());
  screen.WriteLine("");

  for (const FormQuestion& question : kFormQuestions) {
    screen.MoveCursor(question.row, kLabelColumn);
    screen.WriteLine(question.label);
  }

  screen.MoveCursor(13, 1);
  screen.SetColour(4, 7);
  // The 80 characters fill row 13 exactly, and the line end then puts the cursor on row 14, column
  // 1.
  screen.WriteLine(ContactLine(build::kScreenContactText));
  screen.SetColour(14, 1);
}

void LeaveMainScreen(TextScreen& screen) {
  screen.SetColour(7, 0);
  screen.MoveCursor(15, 1);
}

}  // namespace dirweave
