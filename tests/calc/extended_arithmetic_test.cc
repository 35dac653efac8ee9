/*
 * Pins down the edge cases of truncating, rounding and dividing numbers where a result cannot be
 * represented. Ordinary results are compared directly. Steps that must end the program run through
 * expect_end, which checks the exit status together with the exact report text.
 */
#include "calc/extended_arithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <string>

#include "support/program_end.h"

namespace purlin {
namespace {

TEST(TruncateToInt64, GoesTowardZeroAndNeverWraps) {
  // Values past 2147483647 show that the result is not cut to 32 bits, and -2^63 is the lowest
  // value that still fits.
  const std::pair<float, std::int64_t> cases[] = {
      {59.99999f, 59},           {-0.75f, 0},          {-59.99f, -59},
      {2147483648.0f, 2147483648},                     {3000000000.0f, 3000000000},
      {2688000256.0f, 2688000256},                     {-2147483648.0f, -2147483648},
      {4294967296.0f, 4294967296},                     {-9223372036854775808.0f, INT64_MIN},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(truncate_to_int64(value), expected) << value;
    EXPECT_EQ(truncate_single_to_int64(value), expected) << value;  // the same without the x87
  }
}

/// The report and the status a step that must end the program ends it with.
void expect_end(const std::function<void()>& step, int status, const std::string& report) {
  testing::ProgramEnding end = testing::ending_of(step);
  EXPECT_TRUE(end.ended) << report;
  EXPECT_EQ(end.status, status) << report;
  EXPECT_EQ(end.report, report);
}

const std::string invalid = "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n";
const std::string overflow = "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n";
const std::string divide_by_zero = "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n";

TEST(TruncateToInt64, BeyondSixtyFourBitsIsAnInvalidOperation) {
  // The limits are uneven: 2^63 is already one too many, while on the negative side the first
  // failing single is the next one below -2^63.
  for (float value : {1e19f, 9223372036854775808.0f, -1e19f, -0x1.000002p63f, INFINITY, -INFINITY, NAN}) {
    expect_end([value] { truncate_to_int64(value); }, 129, invalid);
    expect_end([value] { truncate_single_to_int64(value); }, 129, invalid);
  }
}

TEST(RoundToSingle, RoundsOnceToNearestEven) {
  EXPECT_EQ(round_to_single(1.0L + 0x1p-24L), 1.0f);              // halfway: to even
  // The tiny 2^-60 lifts the value just above halfway, so it rounds up; rounding to double first
  // would lose it and give 1.
  EXPECT_EQ(round_to_single(1.0L + 0x1p-24L + 0x1p-60L), 1.0f + 0x1p-23f);
  EXPECT_EQ(std::fpclassify(round_to_single(1e-40L)), FP_SUBNORMAL);
  EXPECT_EQ(round_to_single(1e-50L), 0.0f);
  // Just under the overflow threshold rounds down to the largest single.
  EXPECT_EQ(round_to_single(0x1p128L - 0x1p103L - 0x1p70L), 0x1.fffffep127f);
}

TEST(RoundToSingle, BeyondTheSingleRangeIsAnOverflow) {
  // The second value lies exactly halfway between the largest single, 2^128 - 2^104, and 2^128;
  // the tie goes upward and so overflows.
  for (extended value : {4e38L, 0x1p128L - 0x1p103L, -4e38L})
    expect_end([value] { round_to_single(value); }, 132, overflow);
}

TEST(RoundToSingle, ANanIsAnInvalidOperationNotAStoredNan) {
  expect_end([] { round_to_single(NAN); }, 129, invalid);
  expect_end([] { round_to_single(-NAN); }, 129, invalid);
  // Infinity counts as overflow here, although truncating it is invalid.
  expect_end([] { round_to_single(INFINITY); }, 132, overflow);
}

TEST(Divide, AZeroDivisorEndsTheProgram) {
  expect_end([] { divide(1, 0); }, 131, divide_by_zero);
  // Only a nonzero number over zero reports a divide by 0; zero or NaN over zero is invalid.
  expect_end([] { divide(0, 0); }, 129, invalid);
  expect_end([] { divide(NAN, 0); }, 129, invalid);
}

}  // namespace
}  // namespace purlin
