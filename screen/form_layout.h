#pragma once

#include <array>
#include <string_view>

namespace dirweave {

/// One question of the form as the main screen shows it: the row it stands on and its label,
/// which the main screen writes from kLabelColumn; the answer is typed from kAnswerColumn of
/// the same row.
struct FormQuestion {
  int row;
  std::string_view label;
};

inline constexpr int kLabelColumn = 2;
inline constexpr int kAnswerColumn = 30;

/// The eight questions, in the order the form asks them, one per row from row 4. Each label
/// fills the columns up to the answer: the words, blanks, the colon and one blank.
inline constexpr std::array<FormQuestion, 8> kFormQuestions = {{
    {4, "Filename to convert       : "},
    {5, "Title of your page        : "},
    {6, "Background pic to use     : "},
    {7, "Table border width        : "},
    {8, "Complete output file name : "},
    {9, "Reference for each file   : "},
    {10, "Back to name              : "},
    {11, "Back to reference         : "},
}};

}  // namespace dirweave
