#include "calc/extended_arithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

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

}  // namespace
}  // namespace purlin
