#include "calc/load_calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace purlin {
namespace {

using ::testing::ExitedWithCode;

TableInput input_of(int stress_choice, float koubai, float ix, float zx) {
  return {stress_choice == 1 ? 1600.0f : 1400.0f, koubai, ix, zx};
}

std::vector<std::int64_t> loads(const LoadTableRow& r) {
  return {r.w180, r.w200, r.w300, r.w360, r.w400, r.w450, r.w600, r.long_term, r.short_term};
}

struct TableCase {
  TableInput input;
  std::size_t rows;
  std::size_t row_index;
  float span_m;
  std::vector<std::int64_t> loads;
};

TEST(LoadTable, ReproducesTheReferenceRows) {
  const TableInput sloped_light = input_of(1, 25, 100, 20);
  const TableInput flat = input_of(2, 0, 1000, 100);
  const TableInput sloped_heavy = input_of(1, 25, 5000, 400);
  const TableCase cases[] = {
      {sloped_light, 26, 0, 1.00f, {9247, 8322, 5548, 4623, 4161, 3698, 2774, 2642, 3963}},
      {sloped_light, 26, 1, 1.10f, {6947, 6252, 4168, 3473, 3126, 2779, 2084, 2183, 3275}},
      {sloped_light, 26, 2, 1.20f, {5351, 4816, 3210, 2675, 2408, 2140, 1605, 1834, 2752}},
      {sloped_light, 26, 25, 3.50f, {215, 194, 129, 107, 97, 86, 64, 215, 323}},
      // Whole numbers before truncation must not come out one less.
      {flat, 67, 0, 1.00f, {89600, 80640, 53760, 44800, 40320, 35840, 26880, 11200, 16800}},
      {sloped_heavy, 111, 110, 12.00f, {267, 240, 160, 133, 120, 107, 80, 366, 550}},
      // Loads beyond 32 bits (a unit slip) stay the large values they are: never wrapped.
      {input_of(1, 0, 1e8f, 100), 111, 0, 1.00f,
       {8960001024, 8064000512, 5376000512, 4480000512, 4032000256, 3584000256, 2688000256,
        12800, 19200}},
      {input_of(1, 25, 100, 3.25115e7f), 26, 0, 1.00f,
       {9247, 8322, 5548, 4623, 4161, 3698, 2774, 4294992896, 6442489344}},
  };
  for (const TableCase& c : cases) {
    std::vector<LoadTableRow> rows = compute_table(c.input);
    ASSERT_EQ(rows.size(), c.rows) << "ix " << c.input.ix;
    EXPECT_EQ(rows[c.row_index].span_m, c.span_m) << "row " << c.row_index + 1;
    EXPECT_EQ(loads(rows[c.row_index]), c.loads) << "row " << c.row_index + 1;
  }
  EXPECT_EQ(compute_table(flat).back().span_m, 7.60f);
}

TEST(LoadTable, AFlatRoofHasACosineFactorOfExactlyOne) {
  LoadTable table;
  table.start_table(input_of(2, 0, 1000, 100));
  EXPECT_EQ(table.slope_cos(), 1.0f);
  table.start_table(input_of(1, 25, 100, 20));
  EXPECT_EQ(table.slope_cos(), static_cast<float>(std::cos(0.25L)));
}

TEST(LoadTable, EveryTableStartsAgainAtTheFirstSpan) {
  LoadTable table;
  table.start_table(input_of(1, 25, 100, 20));
  table.compute_row();
  table.compute_row();
  table.start_table(input_of(1, 25, 100, 20));
  EXPECT_EQ(table.compute_row().row.span_m, 1.0f);
}

TEST(LoadTable, ASlopeAtTheTangentLimitIsStillComputed) {
  LoadTable table;
  table.start_table(input_of(1, 214748364800.0f, 100, 20));
  EXPECT_GT(table.slope_cos(), 0.0f);
}

TEST(LoadTableDeathTest, ExtremeInputsEndTheProgramWithTheirReports) {
  auto first_row = [](TableInput input) {
    LoadTable table;
    table.start_table(input);
    table.compute_row();
  };
  EXPECT_EXIT(first_row(input_of(1, 0, 1e20f, 100)), ExitedWithCode(129),
              "M6101: MATH\r\n- floating-point error: invalid\r\n");
  EXPECT_EXIT(first_row(input_of(1, 0, 1e37f, 100)), ExitedWithCode(132),
              "M6104: MATH\r\n- floating-point error: overflow\r\n");
  EXPECT_EXIT(first_row(input_of(1, std::nextafter(214748364800.0f, 1e30f), 100, 20)),
              ExitedWithCode(1), "M6205: MATH\r\n- tan: TLOSS error\r\n");
  // A section so small that its constant overflows the single range when stored.
  EXPECT_EXIT(first_row(input_of(1, 0, 1e-45f, 100)), ExitedWithCode(132), "M6104: MATH");
}

}  // namespace
}  // namespace purlin
