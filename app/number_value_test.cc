/*
 * Runs NumberValue and RoundToSingle over tables of inputs with exact expected results. A
 * parameterised fixture takes one case struct, its single test body makes the call, and the
 * instantiations after it supply the cases. Texts that yield a number and texts that raise a
 * RunError go through separate fixtures, because the second kind is judged by the error number
 * from ErrorOf instead of a returned value.
 */
#include "app/number_value.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

#include "errors/run_error.h"
#include "errors/testing/error_of.h"
#include "testing/case_name.h"

namespace dirweave {
namespace {

constexpr int kOverflow = 6;
constexpr int kTypeMismatch = 13;

struct ValueCase {
  std::string text;
  double value;
};

class NumberValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(NumberValueTest, ReadsTheLeadingNumber) {
  // Compares doubles exactly, without tolerance, so a result one bit off fails. A negative zero
  // would still pass as 0, since the two compare equal.
  EXPECT_EQ(NumberValue(GetParam().text), GetParam().value) << "text [" << GetParam().text << "]";
}

// Doubles near 1.2E19 lie 2048 apart, so the twenty-digit text and its shorter literal are the
// same double. In "+-5" the second sign stands where a digit must, so no number is found.
INSTANTIATE_TEST_SUITE_P(
    Decimal, NumberValueTest,
    testing::Values(ValueCase{"", 0}, ValueCase{"abc", 0}, ValueCase{"5", 5}, ValueCase{"2.5", 2.5},
                    ValueCase{"-3", -3}, ValueCase{"+7", 7}, ValueCase{"0.5", 0.5},
                    ValueCase{".5", 0.5}, ValueCase{"1 0", 10}, ValueCase{"  - 1 2 . 5 ", -12.5},
                    ValueCase{"10px", 10}, ValueCase{"1.2.3", 1.2}, ValueCase{"1..5", 1},
                    ValueCase{".", 0}, ValueCase{"-", 0}, ValueCase{"+-5", 0}, ValueCase{"x5", 0},
                    ValueCase{"0.1", 0.1}, ValueCase{"3.14159265", 3.14159265},
                    ValueCase{"12345678901234567890", 1.2345678901234567e19}, ValueCase{"007", 7},
                    ValueCase{"1,5", 1}),
    test::NamedBy([](const ValueCase& c) { return c.text; }));

// An exponent letter without digits leaves the mantissa as it is ("3E" is 3). Too small a result
// becomes 0 without an error, and a zero mantissa stays 0 however large its exponent. The last
// case is 25 * 10^-402 * 10^401 = 2.5.
INSTANTIATE_TEST_SUITE_P(
    Exponent, NumberValueTest,
    testing::Values(
        ValueCase{"1E7", 1e7}, ValueCase{"1e7", 1e7}, ValueCase{"1D7", 1e7},
        ValueCase{"1d-2", 0.01}, ValueCase{"2.5E+3", 2500}, ValueCase{"1 E - 2", 0.01},
        ValueCase{"1.2345678E7", 12345678}, ValueCase{"3E", 3}, ValueCase{"3E-", 3},
        ValueCase{"3Ex", 3}, ValueCase{"E5", 0}, ValueCase{".E5", 0}, ValueCase{"1E2E3", 100},
        ValueCase{"1E-400", 0}, ValueCase{"0E999999", 0},
        ValueCase{"1.7976931348623157E308", DBL_MAX},
        // Many digits and a far exponent that cancel out: read exactly, not step by step.
        ValueCase{"1" + std::string(400, '0') + "E-400", 1},
        ValueCase{"0." + std::string(400, '0') + "25E401", 2.5}),
    test::NamedBy([](const ValueCase& c) { return c.text; }));

// Only one mark is taken: in "5!%" the "%" is already trailing text and is not checked. "abc%" has
// no digits, so its mark raises nothing either.
INSTANTIATE_TEST_SUITE_P(TypeMarks, NumberValueTest,
                         testing::Values(ValueCase{"5!", 5}, ValueCase{"5#", 5},
                                         ValueCase{"2.5#", 2.5}, ValueCase{"1E3!", 1000},
                                         ValueCase{"1.5!x", 1.5}, ValueCase{"12%", 12},
                                         ValueCase{"32767%", 32767}, ValueCase{"-32768%", -32768},
                                         ValueCase{"5 %", 5}, ValueCase{"5%%", 5},
                                         ValueCase{"5&", 5}, ValueCase{"99999999&", 99999999},
                                         ValueCase{"-40000&", -40000}, ValueCase{"abc%", 0},
                                         ValueCase{".%", 0}, ValueCase{"5!%", 5}),
                         test::NamedBy([](const ValueCase& c) { return c.text; }));

// &177777 is octal for FFFF hexadecimal, hence -1, while &H10000 has a bit in the upper half and
// stays 65536. Leading zeros do not count towards the 32 bits. In "&H10 %" the blank ends the
// number, so the "%" is ignored.
INSTANTIATE_TEST_SUITE_P(
    Based, NumberValueTest,
    testing::Values(ValueCase{"&H10", 16}, ValueCase{"&hff", 255}, ValueCase{"&H7FFF", 32767},
                    ValueCase{"&HFFFF", -1}, ValueCase{"&H8000", -32768},
                    ValueCase{"&H10000", 65536}, ValueCase{"&HFFFFFFFF", -1},
                    ValueCase{"&H80000000", -2147483648.0}, ValueCase{"&H7FFFFFFF", 2147483647},
                    ValueCase{"&H00000000000010", 16}, ValueCase{"&O17", 15}, ValueCase{"&o17", 15},
                    ValueCase{"&17", 15}, ValueCase{"&177777", -1}, ValueCase{"&H", 0},
                    ValueCase{"&", 0}, ValueCase{"&8", 0}, ValueCase{"&O9", 0},
                    ValueCase{"&H1G", 1}, ValueCase{"&H 1", 0}, ValueCase{"&H1 0", 1},
                    ValueCase{"  &H10", 16}, ValueCase{"-&H10", 0}, ValueCase{"&HFF%", 255},
                    ValueCase{"&HFFFF%", -1}, ValueCase{"&H10000&", 65536}, ValueCase{"&H10!", 16},
                    ValueCase{"&H10 %", 16}),
    test::NamedBy([](const ValueCase& c) { return c.text; }));

struct ErrorCase {
  std::string text;
  int error;
};

class NumberValueErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(NumberValueErrorTest, RaisesTheRunError) {
  EXPECT_EQ(test::ErrorOf([&] { NumberValue(GetParam().text); }), GetParam().error)
      << "text [" << GetParam().text << "]";
}

// Both based overflows are 2^32, the first value needing 33 bits. The twenty-digit exponent would
// not fit a 64-bit integer, yet must still end as overflow. "2.0%" and "1E%" show that the mere
// presence of a point or exponent letter rules out "%", even when the value is whole.
INSTANTIATE_TEST_SUITE_P(
    All, NumberValueErrorTest,
    testing::Values(ErrorCase{"1E400", kOverflow}, ErrorCase{"-1E400", kOverflow},
                    ErrorCase{"1.8E308", kOverflow},
                    ErrorCase{"1" + std::string(309, '0'), kOverflow},
                    ErrorCase{"1E99999999999999999999", kOverflow},
                    ErrorCase{"&H100000000", kOverflow}, ErrorCase{"&O40000000000", kOverflow},
                    ErrorCase{"32768%", kTypeMismatch}, ErrorCase{"-32769%", kTypeMismatch},
                    ErrorCase{"1.5%", kTypeMismatch}, ErrorCase{"2.0%", kTypeMismatch},
                    ErrorCase{"5.%", kTypeMismatch}, ErrorCase{"1E2%", kTypeMismatch},
                    ErrorCase{"1E%", kTypeMismatch}, ErrorCase{"1.5&", kTypeMismatch},
                    ErrorCase{"1E2&", kTypeMismatch}, ErrorCase{"1 . 5 &", kTypeMismatch},
                    ErrorCase{"&H10000%", kTypeMismatch}),
    test::NamedBy([](const ErrorCase& c) { return c.text; }));

struct RoundCase {
  double value;
  float rounded;
};

/// `value` with up to ten significant digits, to name a case by.
std::string DecimalText(double value) {
  std::ostringstream text;
  // Ten digits keep 16777217, 16777217.5 and 16777219 apart; the stream's default of six would
  // write all three as 1.67772e+07.
  text << std::setprecision(10) << value;
  return text.str();
}

class RoundToSingleTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundToSingleTest, RoundsToTheNearestTiesToEven) {
  const float rounded = RoundToSingle(GetParam().value);
  EXPECT_EQ(rounded, GetParam().rounded) << "value " << GetParam().value;
  // Needed because -0.0f == 0.0f, so the comparison above cannot see a lost sign.
  EXPECT_EQ(std::signbit(rounded), std::signbit(GetParam().rounded));
}

// From 2^24 on singles lie 2 apart, so 16777217 is halfway between two of them and goes to the one
// with the even significand. 1e-46 is less than half the smallest single above zero and becomes 0.
INSTANTIATE_TEST_SUITE_P(
    All, RoundToSingleTest,
    testing::Values(RoundCase{0, 0.0f}, RoundCase{-0.0, -0.0f}, RoundCase{0.1, 0.1f},
                    RoundCase{-2.5, -2.5f}, RoundCase{16777217.0, 16777216.0f},  // tie: even
                    RoundCase{16777219.0, 16777220.0f},                          // tie: even
                    RoundCase{16777217.5, 16777218.0f}, RoundCase{FLT_MAX, FLT_MAX},
                    // Just below FLT_MAX plus half its step still rounds down to FLT_MAX.
                    RoundCase{std::nextafter(std::ldexp(1.0, 128) - std::ldexp(1.0, 103), 0.0),
                              FLT_MAX},
                    RoundCase{-3.4e38, -3.4e38f}, RoundCase{1e-40, 1e-40f}, RoundCase{1e-46, 0.0f}),
    test::NamedBy([](const RoundCase& c) { return DecimalText(c.value); }));

// 2^128 - 2^103 is exactly halfway between FLT_MAX and 2^128. The tie goes to the even side, which
// is 2^128 and out of range, so this is the smallest magnitude that must raise the error.
TEST(RoundToSingleTest, OverflowIsRunErrorSix) {
  for (const double value : {1e39, -1e39, std::ldexp(1.0, 128) - std::ldexp(1.0, 103), DBL_MAX,
                             std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(test::ErrorOf([&] { RoundToSingle(value); }), kOverflow) << value;
  }
}

}  // namespace
}  // namespace dirweave
