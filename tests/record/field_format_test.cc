/*
 * Checks the fixed-width field editors by the exact bytes they leave in a caller's buffer. Tables
 * of values pass through small helpers that run an editor on a local array and hand back width
 * bytes as a string, so padding and sign position count as much as digits. Numbers stand at the
 * right of their field and turn into asterisks when they do not fit, while text stands at the
 * left.
 */
#include "record/field_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace purlin {
namespace {

std::string real(float value, std::size_t width, std::size_t decimals) {
  // The array starts uninitialised, so a column the editor left unwritten would show as a stray
  // byte; width may not pass max_field_width.
  char out[max_field_width];
  format_real(value, width, decimals, out);
  return {out, width};
}

std::string integer(std::int64_t value, std::size_t width) {
  char out[max_field_width];
  format_integer(value, width, out);
  return {out, width};
}

struct RealCase {
  float value;
  std::size_t width, decimals;
  const char* expected;
};

TEST(FormatReal, RoundsTheExactSingleAndJustifies) {
  // A zero before the point is not written, and a value that rounds to zero loses its minus. Width
  // is judged after rounding: 99.996 becomes 100.00 and just fits six columns, 999.996 becomes
  // 1000.00 and does not. In the last case 1.0000000000 would fill twelve columns exactly, so its
  // asterisks come from the ten decimals.
  const RealCase cases[] = {
      {1.0f, 6, 2, "  1.00"},       {12.0f, 6, 2, " 12.00"},     {25.0f, 7, 3, " 25.000"},
      {100.0f, 7, 2, " 100.00"},    {-5.0f, 7, 2, "  -5.00"},    {0.5f, 7, 3, "   .500"},
      {0.0f, 7, 3, "   .000"},      {-0.0f, 6, 2, "   .00"},     {0.0625f, 7, 3, "   .063"},
      {0.125f, 6, 2, "   .13"},     {-0.125f, 6, 2, "  -.13"},   {-0.004f, 6, 2, "   .00"},
      {0.996f, 6, 2, "  1.00"},     {9.996f, 6, 2, " 10.00"},    {99.996f, 6, 2, "100.00"},
      {999.996f, 6, 2, "******"},   {9999.99f, 7, 2, "9999.99"}, {10000.0f, 7, 2, "*******"},
      {1e9f, 7, 2, "*******"},      {-999.99f, 7, 2, "-999.99"}, {999.999f, 7, 3, "999.999"},
      {1000.0f, 7, 3, "*******"},   {3.4e38f, 7, 2, "*******"},  {1e-40f, 6, 2, "   .00"},
      // 0.015 is stored just below the half, 0.025 just above: the exact single decides.
      {0.015f, 6, 2, "   .01"},     {0.025f, 6, 2, "   .03"},
      // What no decimal digits can say, and more decimals than a single has exactly.
      {INFINITY, 7, 2, "*******"},  {-INFINITY, 7, 2, "*******"}, {NAN, 7, 2, "*******"},
      {1.0f, 12, 10, "************"},
  };
  for (const RealCase& c : cases)
    EXPECT_EQ(real(c.value, c.width, c.decimals), c.expected) << c.value;
}

TEST(FormatInteger, FitsOrFillsWithAsterisks) {
  // The sign takes a column: -99999 fills all six, -100000 would need seven.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "     0"},       {-99999, "-99999"},  {999999, "999999"}, {1000000, "******"},
      {-100000, "******"}, {2774, "  2774"},    {-2147483647 - 1, "******"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(integer(value, 6), expected) << value;
}

TEST(FormatInteger, TakesLoadsOfSixtyFourBits) {
  // 4294992896 is 2^32 + 25600, so an editor that cut it to 32 bits would print a believable
  // 25600.
  const std::pair<std::int64_t, const char*> cases[] = {
      {4294992896, "******"},  // a load past 32 bits is too wide, never its low bits
      {8960001024, "******"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(integer(value, 6), expected) << value;
  EXPECT_EQ(integer(4294992896, 12), "  4294992896");
  EXPECT_EQ(integer(INT64_MIN, 20), "-9223372036854775808");
  EXPECT_EQ(integer(INT64_MAX, 19), "9223372036854775807");
  EXPECT_EQ(integer(INT64_MAX, 18), "******************");
  // Twenty columns and more hold any of them.
  EXPECT_EQ(integer(INT64_MAX, 20), " 9223372036854775807");
  EXPECT_EQ(integer(INT64_MIN, 21), " -9223372036854775808");
}

TEST(FormatInteger, AFieldOfNoColumnsTakesNothing) {
  for (std::int64_t value : {0L, 5L, -5L}) EXPECT_EQ(integer(value, 0), "") << value;
}

TEST(FormatText, KeepsBytesAndPads) {
  char out[30];
  // The 26 blanks count each character as two bytes, so the literals must be compiled into a
  // double-byte encoding; UTF-8 would take six bytes for the pair.
  format_text("はり", 30, out);
  EXPECT_EQ(std::string(out, 30), std::string("はり") + std::string(26, ' '));
  format_text("", 3, out);
  EXPECT_EQ(std::string(out, 3), "   ");
}

}  // namespace
}  // namespace purlin
