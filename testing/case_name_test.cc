#include "testing/case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace dirweave::test {
namespace {

TEST(CaseName, KeepsLettersAndDigitsAndNamesEveryOtherByte) {
  const struct {
    std::string text;
    std::string name;
  } cases[] = {
      {"", "7_empty"},
      {"   ", "7_blanks"},
      {"-2.5 MiB", "7_minus_2_point_5_MiB"},
      {"  My  files  ", "7_My_files"},
      {"&&<b>", "7_amp_lt_b_gt"},
      {"\"a, b\"", "7_quote_a_comma_b_quote"},
      {std::string("\x80\t\r\n\0", 5), "7_x80_tab_cr_lf_x00"},
      {"5!", "7_5_bang"},
  };
  for (const auto& c : cases) EXPECT_EQ(CaseName(7, c.text), c.name) << c.text;
}

TEST(CaseName, EveryNameIsOneGoogleTestAccepts) {
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  const std::string name = CaseName(0, everyByte);
  EXPECT_EQ(
      name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"),
      std::string::npos)
      << name;
}

}  // namespace
}  // namespace dirweave::test
