/*
 * Checks AnswerFromLine against two tables of lines, one for plain and one for quoted answers. An
 * accepted but empty answer and a refusal are different results, so the tables write them as ""
 * and kRefused.
 */
#include "app/answer_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "testing/case_name.h"

namespace dirweave {
namespace {

struct AnswerCase {
  std::string line;
  std::optional<std::string> answer;  ///< nothing: refused
};

class AnswerFromLineTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerFromLineTest, GivesTheAnswerOrRefuses) {
  // The brackets in the message make blanks at either end of the line visible.
  EXPECT_EQ(AnswerFromLine(GetParam().line), GetParam().answer)
      << "line [" << GetParam().line << "]";
}

const std::optional<std::string> kRefused;

// A quote that is not the first character after the blanks does not protect a comma, so a "b,c" is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Plain, AnswerFromLineTest,
    testing::Values(AnswerCase{"", ""}, AnswerCase{"     ", ""},
                    AnswerCase{"listing.txt", "listing.txt"},
                    AnswerCase{"   My  files   ", "My  files"},
                    AnswerCase{"Files, programs and more", kRefused}, AnswerCase{",", kRefused},
                    AnswerCase{"trailing,  ", kRefused},
                    AnswerCase{"say \"hi\" there", "say \"hi\" there"},
                    AnswerCase{"ends in a quote\"", "ends in a quote\""},
                    AnswerCase{"a \"b,c\"", kRefused}, AnswerCase{"abc ", "abc"},
                    AnswerCase{"\tTab\t", "\tTab\t"}, AnswerCase{"CaSe \xB0\x01", "CaSe \xB0\x01"}),
    test::NamedBy([](const AnswerCase& c) { return c.line; }));

// A doubled quote is no escape: in "a""b" the second quote closes the answer, and the text after
// it causes the refusal.
INSTANTIATE_TEST_SUITE_P(
    Quoted, AnswerFromLineTest,
    testing::Values(AnswerCase{"\"Files, programs and more\"", "Files, programs and more"},
                    AnswerCase{"  \" padded \"   ", " padded "},
                    AnswerCase{"\"no closing quote  ", "no closing quote  "}, AnswerCase{"\"", ""},
                    AnswerCase{"\"\"", ""}, AnswerCase{"  \"\"  ", ""},
                    AnswerCase{"\"word\"more", kRefused}, AnswerCase{"\"word\" more", kRefused},
                    AnswerCase{"\"word\",", kRefused}, AnswerCase{"\"a\"\"b\"", kRefused},
                    AnswerCase{"\"open, with comma", "open, with comma"}),
    test::NamedBy([](const AnswerCase& c) { return c.line; }));

}  // namespace
}  // namespace dirweave
