#include "calc/extended_arithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "calc/trig_functions.h"

namespace purlin {
namespace {

using ::testing::ExitedWithCode;

TEST(TruncateToInt64, GoesTowardZeroAndNeverWraps) {
  const std::pair<float, std::int64_t> cases[] = {
      {59.99999f, 59},           {-0.75f, 0},          {-59.99f, -59},
      {2147483648.0f, 2147483648},                     {3000000000.0f, 3000000000},
      {2688000256.0f, 2688000256},                     {-2147483648.0f, -2147483648},
      {4294967296.0f, 4294967296},                     {-9223372036854775808.0f, INT64_MIN},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(truncate_to_int64(value), expected) << value;
}

TEST(TruncateToInt64DeathTest, BeyondSixtyFourBitsIsAnInvalidOperation) {
  const char* report = "run-time error M6101: MATH\r\n- floating-point error: invalid\r\n";
  EXPECT_EXIT(truncate_to_int64(1e19f), ExitedWithCode(129), report);
  EXPECT_EXIT(truncate_to_int64(9223372036854775808.0f), ExitedWithCode(129), report);
  EXPECT_EXIT(truncate_to_int64(-1e19f), ExitedWithCode(129), report);
  EXPECT_EXIT(truncate_to_int64(INFINITY), ExitedWithCode(129), report);
  EXPECT_EXIT(truncate_to_int64(NAN), ExitedWithCode(129), report);
}

TEST(RoundToSingle, RoundsOnceToNearestEven) {
  EXPECT_EQ(round_to_single(1.0L + 0x1p-24L), 1.0f);              // halfway: to even
  EXPECT_EQ(round_to_single(1.0L + 0x1p-24L + 0x1p-60L), 1.0f + 0x1p-23f);
  EXPECT_EQ(std::fpclassify(round_to_single(1e-40L)), FP_SUBNORMAL);
  EXPECT_EQ(round_to_single(1e-50L), 0.0f);
  // Just under the overflow threshold rounds down to the largest single.
  EXPECT_EQ(round_to_single(0x1p128L - 0x1p103L - 0x1p70L), 0x1.fffffep127f);
}

TEST(RoundToSingleDeathTest, BeyondTheSingleRangeIsAnOverflow) {
  const char* report = "run-time error M6104: MATH\r\n- floating-point error: overflow\r\n";
  EXPECT_EXIT(round_to_single(4e38L), ExitedWithCode(132), report);
  EXPECT_EXIT(round_to_single(0x1p128L - 0x1p103L), ExitedWithCode(132), report);
  EXPECT_EXIT(round_to_single(-4e38L), ExitedWithCode(132), report);
}

TEST(DivideDeathTest, AZeroDivisorEndsTheProgram) {
  EXPECT_EXIT(divide(1, 0), ExitedWithCode(131),
              "run-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n");
  EXPECT_EXIT(divide(0, 0), ExitedWithCode(129), "M6101: MATH");
}

TEST(TrigFunctions, SmallArgumentsAndTheSlopeOfAFlatRoof) {
  EXPECT_EQ(checked_tan(0), 0);
  EXPECT_EQ(checked_atan(0), 0);
  EXPECT_EQ(checked_cos(0), 1);
  EXPECT_EQ(checked_cos(0x1p-16400L), 1);  // a subnormal
  EXPECT_EQ(checked_tan(-0x1p-16400L), -0x1p-16400L);
  EXPECT_EQ(checked_atan(INFINITY), std::atan(static_cast<extended>(INFINITY)));
  EXPECT_NEAR(static_cast<double>(checked_cos(checked_atan(checked_tan(0.25L)))), 0.968912, 1e-6);
}

TEST(TrigFunctions, ThePartialLossRangeIsComputedWithoutAReport) {
  extended x = 2147483648.0L;  // exactly 2^31: still computed
  EXPECT_TRUE(std::isfinite(checked_tan(x)));
  EXPECT_TRUE(std::isfinite(checked_cos(200000000.0L)));
}

TEST(TrigFunctionsDeathTest, ErrorsEndTheProgramWithTheirReports) {
  EXPECT_EXIT(checked_tan(2147483904.0L), ExitedWithCode(1),
              "run-time error M6205: MATH\r\n- tan: TLOSS error\r\n");
  EXPECT_EXIT(checked_cos(INFINITY), ExitedWithCode(1), "M6205: MATH\r\n- cos: TLOSS error\r\n");
  EXPECT_EXIT(checked_tan(NAN), ExitedWithCode(1), "M6201: MATH\r\n- tan: DOMAIN error\r\n");
  EXPECT_EXIT(checked_atan(NAN), ExitedWithCode(1), "M6201: MATH\r\n- atan: DOMAIN error\r\n");
}

}  // namespace
}  // namespace purlin
