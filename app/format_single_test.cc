/*
 * Checks the text made from a single-precision value, by two routes that end in exact string
 * comparison. BorderEchoTest starts from a typed answer and sends it through NumberValue,
 * RoundToSingle and FormatSingle, so parsing and narrowing count towards the result.
 * FormatSingleTest hands a float straight to FormatSingle, which leaves digit rounding and the
 * choice of notation as the only things under test. Both are table driven: a new case is one more
 * row.
 */
#include "app/format_single.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "app/number_value.h"
#include "testing/case_name.h"

namespace dirweave {
namespace {

struct EchoCase {
  std::string answer;  ///< as stored for the border width
  // Includes the sign character in front and the blank behind, so the answer "5" expects " 5 ".
  std::string echo;
};

class BorderEchoTest : public testing::TestWithParam<EchoCase> {};

// The whole way from the stored answer to the echo text, as the form takes it.
TEST_P(BorderEchoTest, EchoesTheAnswerAsASingle) {
  EXPECT_EQ(FormatSingle(RoundToSingle(NumberValue(GetParam().answer))), GetParam().echo)
      << "answer [" << GetParam().answer << "]";
}

// "1 0" gives 10 because TakeDigits passes over blanks between digits, "10px" stops at the p, and
// "abc" has no digit and counts as 0. The last digit of 0.0000001 stands at 10^-7 and stays plain;
// that of 0.00000015 stands at 10^-8 and forces an exponent.
INSTANTIATE_TEST_SUITE_P(
    FormAnswers, BorderEchoTest,
    testing::Values(EchoCase{"0", " 0 "}, EchoCase{"5", " 5 "}, EchoCase{"2.5", " 2.5 "},
                    EchoCase{"-3", "-3 "}, EchoCase{"abc", " 0 "}, EchoCase{"0.5", " .5 "},
                    EchoCase{"1E7", " 1E+07 "}, EchoCase{"123.4567", " 123.4567 "},
                    EchoCase{"1.2345678E7", " 1.234568E+07 "}, EchoCase{"3.14159265", " 3.141593 "},
                    EchoCase{"0.012345678", " 1.234568E-02 "}, EchoCase{"0.0000001", " .0000001 "},
                    EchoCase{"0.00000015", " 1.5E-07 "}, EchoCase{"1 0", " 10 "},
                    EchoCase{"10px", " 10 "}),
    test::NamedBy([](const EchoCase& c) { return c.answer; }));

struct SingleCase {
  float value;
  std::string echo;
};

class FormatSingleTest : public testing::TestWithParam<SingleCase> {};

TEST_P(FormatSingleTest, WritesSignNumberAndBlank) {
  EXPECT_EQ(FormatSingle(GetParam().value), GetParam().echo);
}

// 9999999 has seven digits before the point, the most that plain notation allows. 0.99999994f has
// 4 as its eighth digit, so its nines stay and no carry runs.
INSTANTIATE_TEST_SUITE_P(
    Plain, FormatSingleTest,
    testing::Values(SingleCase{0.0f, " 0 "}, SingleCase{-0.0f, " 0 "}, SingleCase{500.0f, " 500 "},
                    SingleCase{1000.0f, " 1000 "}, SingleCase{1234567.0f, " 1234567 "},
                    SingleCase{9999999.0f, " 9999999 "}, SingleCase{-123.4567f, "-123.4567 "},
                    SingleCase{0.1234567f, " .1234567 "}, SingleCase{0.25f, " .25 "},
                    SingleCase{0.05f, " .05 "}, SingleCase{-0.5f, "-.5 "},
                    // Carries: 0.01f is 0.0099999997764..., which rounds to .01.
                    SingleCase{0.01f, " .01 "}, SingleCase{0.99999994f, " .9999999 "}),
    test::NamedBy([](const SingleCase& c) { return c.echo; }));

// 12345670 has eight places before the point and so gets an exponent, though seven digits hold it.
// 99999997952 rounds up through seven nines: Rounded puts a 1 in front and raises the power,
// giving 1E+11.
INSTANTIATE_TEST_SUITE_P(
    Exponent, FormatSingleTest,
    testing::Values(SingleCase{1e7f, " 1E+07 "}, SingleCase{12345670.0f, " 1.234567E+07 "},
                    SingleCase{-12345678.0f, "-1.234568E+07 "},
                    SingleCase{0.01234567f, " 1.234567E-02 "}, SingleCase{0.00000012f, " 1.2E-07 "},
                    SingleCase{1e-8f, " 1E-08 "}, SingleCase{99999997952.0f, " 1E+11 "},
                    SingleCase{1e20f, " 1E+20 "}, SingleCase{FLT_MAX, " 3.402823E+38 "},
                    SingleCase{-FLT_MAX, "-3.402823E+38 "}, SingleCase{FLT_MIN, " 1.175494E-38 "}),
    test::NamedBy([](const SingleCase& c) { return c.echo; }));

// Half-way cases of the exact value round up, where printf would round to even.
INSTANTIATE_TEST_SUITE_P(HalfWayUp, FormatSingleTest,
                         testing::Values(SingleCase{1234568.5f, " 1234569 "},
                                         SingleCase{2345678.5f, " 2345679 "},
                                         SingleCase{-1234568.5f, "-1234569 "},
                                         SingleCase{1234567.5f, " 1234568 "}),
                         test::NamedBy([](const SingleCase& c) { return c.echo; }));

// Below the smallest normal single the same rules apply to the exact value.
INSTANTIATE_TEST_SUITE_P(Subnormal, FormatSingleTest,
                         testing::Values(SingleCase{1e-40f, " 9.999946E-41 "},
                                         SingleCase{-1e-40f, "-9.999946E-41 "},
                                         SingleCase{1.4e-45f, " 1.401298E-45 "}),
                         test::NamedBy([](const SingleCase& c) { return c.echo; }));

}  // namespace
}  // namespace dirweave
