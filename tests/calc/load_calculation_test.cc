#include "calc/load_calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/load_columns.h"
#include "calc/load_units.h"
#include "support/program_end.h"

namespace purlin {
namespace {

TableInput input_of(int stress_choice, float slope, float ix, float zx, float spacing = 1,
                    LoadUnits units = LoadUnits::kgf) {
  return {stress_choice == 1 ? 1600.0f : 1400.0f, slope, ix, zx, spacing, units};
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
      // The rows of the exact model (tests/reference), the slope's angle atan(25 / 100).
      {sloped_light, 26, 0, 1.00f, {9235, 8312, 5541, 4617, 4156, 3694, 2770, 2638, 3958}},
      {sloped_light, 26, 1, 1.10f, {6938, 6245, 4163, 3469, 3122, 2775, 2081, 2180, 3271}},
      {sloped_light, 26, 2, 1.20f, {5344, 4810, 3206, 2672, 2405, 2137, 1603, 1832, 2748}},
      {sloped_light, 26, 25, 3.50f, {215, 193, 129, 107, 96, 86, 64, 215, 323}},
      // Whole numbers before truncation must not come out one less.
      {flat, 67, 0, 1.00f, {89600, 80640, 53760, 44800, 40320, 35840, 26880, 11200, 16800}},
      {sloped_heavy, 111, 110, 12.00f, {267, 240, 160, 133, 120, 106, 80, 366, 549}},
      // Loads beyond 32 bits (a unit slip) stay the large values they are: never wrapped.
      {input_of(1, 0, 1e8f, 100), 111, 0, 1.00f,
       {8960001024, 8064000512, 5376000512, 4480000512, 4032000256, 3584000256, 2688000256,
        12800, 19200}},
      {input_of(1, 25, 100, 3.25115e7f), 26, 0, 1.00f,
       {9235, 8312, 5541, 4617, 4156, 3694, 2770, 4289547520, 6434321408}},
  };
  for (const TableCase& c : cases) {
    std::vector<LoadTableRow> rows = compute_table(c.input);
    ASSERT_EQ(rows.size(), c.rows) << "ix " << c.input.ix;
    EXPECT_EQ(rows[c.row_index].span_m, c.span_m) << "row " << c.row_index + 1;
    EXPECT_EQ(loads(rows[c.row_index]), c.loads) << "row " << c.row_index + 1;
  }
  EXPECT_EQ(compute_table(flat).back().span_m, 7.60f);
}

TEST(LoadTable, TheCosineFactorIsThatOfTheSlopesAngle) {
  // The slope N is a rise of N in 100: its angle is atan(N / 100).
  const std::pair<float, float> cases[] = {
      {0, 1.0f},                                           // exactly 1
      {25, static_cast<float>(1 / std::sqrt(1.0625L))},   // 0.9701425
      {100, static_cast<float>(1 / std::sqrt(2.0L))},     // 45 degrees: 0.7071068
      {3e38f, static_cast<float>(1 / 3e36L)},             // nearly vertical: tiny, never negative
  };
  LoadTable table;
  for (const auto& [slope, cosine] : cases) {
    table.start_table(input_of(1, slope, 100, 20));
    EXPECT_EQ(table.slope_cos(), cosine) << slope;
  }
}

TEST(LoadTable, EveryTableStartsAgainAtTheFirstSpan) {
  LoadTable table;
  table.start_table(input_of(1, 25, 100, 20));
  table.compute_row();
  table.compute_row();
  table.start_table(input_of(1, 25, 100, 20));
  EXPECT_EQ(table.compute_row().row.span_m, 1.0f);
}

TEST(LoadTable, PurlinsFartherApartCarryLessPerSquareMetreOfRoof) {
  // At a spacing of 2 each value is halved before it is truncated: for a whole divisor that is
  // the truncated load halved. The table ends where the halved L/600 load is below 60.
  const std::vector<LoadTableRow> one = compute_table(input_of(1, 25, 5000, 400));
  const std::vector<LoadTableRow> two = compute_table(input_of(1, 25, 5000, 400, 2));
  std::size_t printed = 0;
  while (printed < one.size() && one[printed].w600 / 2 >= 60) ++printed;
  ASSERT_EQ(two.size(), printed);
  ASSERT_LT(printed, one.size());
  for (std::size_t i = 0; i < printed; ++i) {
    std::vector<std::int64_t> halved = loads(one[i]);
    for (std::int64_t& load : halved) load /= 2;
    EXPECT_EQ(loads(two[i]), halved) << "row " << i + 1;
  }
}

TEST(LoadTable, NewtonsAreTheWholePartOfTheUnroundedKilogramsTimesGravity) {
  // Whole kg/m2 values before truncation (see the flat table above): their N/m2 are exact.
  auto newtons = [](std::int64_t kgf) { return kgf * 196133 / 20000; };  // x 9.80665
  const std::pair<TableInput, std::vector<std::int64_t>> cases[] = {
      {input_of(2, 0, 1000, 100), {89600, 80640, 53760, 44800, 40320, 35840, 26880, 11200, 16800}},
      // 20000 and 30000 kg/m2: 196133 exactly, and 294199.5.
      {input_of(1, 0, 100, 156.25f), {8960, 8064, 5376, 4480, 4032, 3584, 2688, 20000, 30000}},
  };
  for (auto [input, kgf] : cases) {
    ASSERT_EQ(loads(compute_table(input)[0]), kgf);
    input.units = LoadUnits::si;
    std::vector<std::int64_t> expected = kgf;
    for (std::int64_t& load : expected) load = newtons(load);
    EXPECT_EQ(loads(compute_table(input)[0]), expected) << input.zx;
  }
  // The rows are those of the table in kg/m2: the table stops at the same span.
  EXPECT_EQ(compute_table(input_of(2, 0, 1000, 100, 1, LoadUnits::si)).size(), 67u);
}

TEST(LoadTable, NewtonsOfTheSmallestAndLargestLoads) {
  auto first_row = [](float ix, LoadUnits units) { return compute_rows(input_of(1, 0, ix, 100, 1, units), 1)[0]; };
  // Below 1 kg/m2 the load is 0 kg/m2, but up to 9 N/m2: 0.89 kg/m2 is 8.7 N/m2.
  EXPECT_EQ(first_row(0.01f, LoadUnits::kgf).w180, 0);
  EXPECT_EQ(first_row(0.01f, LoadUnits::si).w180, 8);
  // Far below, nothing in either units.
  EXPECT_EQ(first_row(1e-20f, LoadUnits::kgf).w180, 0);
  EXPECT_EQ(first_row(1e-20f, LoadUnits::si).w180, 0);
  // 1.8E18 kg/m2 fits 64 bits; its newtons, 1.76E19, do not.
  EXPECT_EQ(first_row(2e16f, LoadUnits::kgf).w180, 1792000268745834496);  // a single, exactly
  const float beyond_newtons[] = {2e16f, -2e16f, 1e20f};
  for (float ix : beyond_newtons) {
    testing::ProgramEnding end = testing::ending_of([&] { first_row(ix, LoadUnits::si); });
    EXPECT_EQ(end.status, 129) << ix;
    EXPECT_EQ(end.report, "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n") << ix;
  }
}

TEST(LoadTable, RowsPastTheStopAreStillComputed) {
  const TableInput input = input_of(1, 25, 100, 20);
  const std::vector<LoadTableRow> printed = compute_table(input);
  const std::vector<LoadTableRow> every = compute_rows(input, max_table_rows);
  ASSERT_EQ(every.size(), 111u);
  EXPECT_EQ(every.back().span_m, 12.0f);
  EXPECT_LT(every.back().w600, 60);
  for (std::size_t i = 0; i < printed.size(); ++i) EXPECT_EQ(loads(every[i]), loads(printed[i])) << i;
  EXPECT_EQ(every[printed.size()].span_m, printed.back().span_m + 0.1f);
  EXPECT_EQ(compute_rows(input, max_table_rows + 1).size(), 111u);  // never beyond 12.00 m
}

TEST(LoadTable, ARowComputedAloneIsThatRowOfTheWholeTable) {
  const TableInput inputs[] = {
      input_of(1, 25, 100, 20),       input_of(2, 0, 1000, 100),
      input_of(1, 25, 5000, 400, 1.8f), input_of(1, 30, 80.7f, 16.1f, 0.5f, LoadUnits::si),
      input_of(2, 100, 1e8f, 1e6f),    input_of(1, 1e7f, 0.001f, 0.0001f),
  };
  for (const TableInput& input : inputs) {
    const std::vector<LoadTableRow> every = compute_rows(input, max_table_rows);
    for (int row_number = 1; row_number <= max_table_rows; ++row_number) {
      const LoadTableRow alone = compute_row_at(input, row_number);
      ASSERT_EQ(alone.span_m, every[row_number - 1].span_m) << row_number;
      ASSERT_EQ(loads(alone), loads(every[row_number - 1])) << input.ix << " row " << row_number;
    }
  }
}

TEST(LoadTable, ARowComputedAloneFailsAsTheRowsBeforeItWould) {
  // The first row fails where the row asked would not, or would fail otherwise: its failure
  // is the one said, as when every row up to the one asked is computed.
  for (const auto& [ix, row_number] : {std::pair{1e37f, 111}, std::pair{1e20f, 111}, std::pair{3e18f, 40}}) {
    const TableInput input = input_of(1, 0, ix, 100);
    const testing::ProgramEnding whole = testing::ending_of([&] { compute_rows(input, row_number); });
    const testing::ProgramEnding alone = testing::ending_of([&] { compute_row_at(input, row_number); });
    EXPECT_TRUE(whole.ended) << ix;
    EXPECT_EQ(alone.ended, whole.ended) << ix;
    EXPECT_EQ(alone.status, whole.status) << ix;
    EXPECT_EQ(alone.report, whole.report) << ix;
  }
}

TEST(LoadTable, ASpanIsReadAtTheShortestRowAtLeastAsLong) {
  const std::pair<float, std::optional<int>> cases[] = {
      {1.0f, 1},       {4.05f, 32},  {4.1f, 32},  // 4.1 as a single is a little under 4.10
      {4.1000004f, 33}, {12.0f, 111}, {11.91f, 111},
      {0.99f, {}},     {12.01f, {}}, {3e7f, {}},  // outside 1.00 .. 12.00 m
  };
  for (const auto& [span, row] : cases) EXPECT_EQ(row_number_for_span(span), row) << span;
}

TEST(LoadTable, EverySpanThatIsARowIsReadAtThatRow) {
  // Typed to the two decimals a row prints, each of the 111 spans is its own row, although the
  // single of 1.1, 1.2, 1.6 ... lies a little above the decimal; a hair longer is the next row.
  for (int row = 1; row <= max_table_rows; ++row) {
    char typed[16];
    std::snprintf(typed, sizeof typed, "%d.%02d", row_span_cm(row) / 100, row_span_cm(row) % 100);
    EXPECT_EQ(row_number_for_span(std::strtof(typed, nullptr)), row) << typed;
    if (row == max_table_rows) continue;
    const std::string longer = typed + std::string("01");
    EXPECT_EQ(row_number_for_span(std::strtof(longer.c_str(), nullptr)), row + 1) << longer;
  }
}

TEST(LoadTable, ExtremeInputsEndTheProgramWithTheirReports) {
  const std::pair<TableInput, int> cases[] = {
      {input_of(1, 0, 1e20f, 100), 129},    // a load beyond 64 bits: invalid
      {input_of(1, 0, 1e37f, 100), 132},    // a load beyond the single range: overflow
      // A slope so steep that the loads, divided by its tiny cosine, pass the single range.
      {input_of(1, 3e38f, 100, 100), 132},
      // A section so small that its constant overflows the single range when stored.
      {input_of(1, 0, 1e-45f, 100), 132},
  };
  for (const auto& [input, status] : cases) {
    testing::ProgramEnding end = testing::ending_of([&] {
      LoadTable table;
      table.start_table(input);
      table.compute_row();
    });
    EXPECT_EQ(end.status, status) << input.slope << " " << input.ix;
    EXPECT_EQ(end.report, status == 129 ? "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n"
                                        : "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n");
  }
}

TEST(ConstantText, WritesANumberToOneDecimal) {
  for (auto [number, text] : {std::pair{156.9, "156.9"}, {137.25, "137.3"}, {0.04, "0.0"}, {1600.0, "1600.0"}})
    EXPECT_EQ(ConstantText<8>{}.append_one_decimal(number).view(), text) << number;
}

TEST(ConstantText, TheStressChoicesAreTheStressesAsTheOutputsPrintThem) {
  EXPECT_EQ(si_stress_choices.view(),
            stress_text(1600, LoadUnits::si) + " or " + stress_text(1400, LoadUnits::si));
}

}  // namespace
}  // namespace purlin
