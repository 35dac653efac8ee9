// The chart's arithmetic: where a span and a load stand, and the longest span that carries a
// load.
#include "chart/chart_scale.h"

#include <gtest/gtest.h>

namespace purlin {
namespace {

ChartCurve curve(std::vector<double> spans, std::vector<double> loads) {
  return {"L/200", false, std::move(spans), std::move(loads)};
}

TEST(ChartScale, TheLongestSpanIsTheLastWhoseLoadIsAtLeastTheLoad) {
  const ChartCurve c = curve({1.0, 1.1, 1.2, 1.3}, {400, 300, 250, 120});
  struct Case {
    double load;
    std::optional<double> span;
    bool beyond;
  } cases[] = {
      {250, 1.2, false},   // exactly the load carries it
      {251, 1.1, false},   // a kg/m2 more does not
      {120, 1.3, true},    // the table ends while it still carries it
      {401, {}, false},    // no span carries it
  };
  for (const Case& k : cases) {
    std::optional<LongestSpan> longest = longest_span_carrying(c, k.load);
    ASSERT_EQ(longest.has_value(), k.span.has_value()) << k.load;
    if (!longest) continue;
    EXPECT_EQ(longest->span_m, *k.span) << k.load;
    EXPECT_EQ(longest->beyond, k.beyond) << k.load;
  }
  // Longest by the span, wherever it stands in the curve.
  std::optional<LongestSpan> unordered = longest_span_carrying(curve({1.2, 1.0, 1.1}, {300, 400, 300}), 250);
  ASSERT_TRUE(unordered.has_value());
  EXPECT_EQ(unordered->span_m, 1.2);
  EXPECT_FALSE(unordered->beyond);
}

TEST(ChartScale, WithoutALoadOfOneOrMoreTheScaleIsTheFirstDecade) {
  // A table without rows, or loads all below 1; a load line below 1 frames no band either.
  ChartPlan plan;
  plan.curves = {curve({}, {}), curve({1.0, 1.1}, {0.5, 0})};
  for (std::optional<double> load_line : {std::optional<double>{}, std::optional<double>{0.5}}) {
    plan.load_line = load_line;
    const ChartAxes axes(plan, {0, 0, 300, 300});
    EXPECT_EQ(axes.lowest_load(), 1);
    EXPECT_EQ(axes.highest_load(), 10);
    EXPECT_EQ(axes.labelled_loads(), (std::vector<double>{1, 10}));
    EXPECT_EQ(axes.last_metre(), 2);
  }
}

TEST(ChartScale, LoadsFrameTheBandOfTheCurvesAndSpansRunOverWholeMetresInHalves) {
  ChartPlan plan;
  plan.curves = {curve({1.0, 3.3}, {100, 1000}), curve({1.0, 3.3}, {0, 150})};
  const ChartAxes axes(plan, {0, 0, 300, 300});
  // A load of 0 has no place on a log scale; 100 and 1000 are steps themselves.
  EXPECT_EQ(axes.lowest_load(), 100);
  EXPECT_EQ(axes.highest_load(), 1000);
  EXPECT_EQ(axes.labelled_loads(), (std::vector<double>{100, 200, 500, 1000}));
  EXPECT_EQ(axes.grid_loads().size(), 9u);  // 100, 200 .. 900
  EXPECT_EQ(axes.last_metre(), 4);
  EXPECT_EQ(axes.span_ticks(), (std::vector<double>{1, 1.5, 2, 2.5, 3, 3.5, 4}));
  EXPECT_DOUBLE_EQ(axes.y_of(100), 300);
  EXPECT_DOUBLE_EQ(axes.y_of(1000), 0);
  EXPECT_DOUBLE_EQ(axes.x_of(1), 0);
  EXPECT_DOUBLE_EQ(axes.x_of(4), 300);
  // A printed table's band: its smallest L/600 load and its largest L/180 load, not whole
  // decades (C-150x50x20x2.3 at slope 30: 60 to 19 644 within 50 to 20 000, not 10 to 100 000).
  struct Band {
    double smallest, largest, lowest, highest;
  } bands[] = {{60, 19644, 50, 20000}, {59, 9631, 50, 10000}, {101, 4999, 100, 5000}, {3, 7, 2, 10}};
  for (const Band& b : bands) {
    plan.curves = {curve({1.0, 4.6}, {b.largest, b.smallest})};
    const ChartAxes band(plan, {0, 0, 300, 300});
    EXPECT_EQ(band.lowest_load(), b.lowest) << b.smallest;
    EXPECT_EQ(band.highest_load(), b.highest) << b.largest;
  }
}

TEST(ChartScale, ALoadLineIsFramedByStepsOfOneTwoAndFive) {
  ChartPlan plan;
  plan.curves = {curve({1.0, 3.3}, {5000, 20})};
  const std::pair<double, std::vector<double>> cases[] = {
      {62.76, {10, 20, 50, 100, 200, 500}},  // 12.6 down to 10, 314 up to 500
      {150, {20, 50, 100, 200, 500, 1000}},  // 30 down to 20, 750 up to 1000
      {1000, {200, 500, 1000, 2000, 5000}},  // the steps themselves
      {2, {1, 2, 5, 10}},                    // never below 1
  };
  for (const auto& [load, labels] : cases) {
    plan.load_line = load;
    const ChartAxes axes(plan, {0, 0, 300, 300});
    EXPECT_EQ(axes.labelled_loads(), labels) << load;
    EXPECT_DOUBLE_EQ(axes.y_of(labels.front()), 300) << load;
    EXPECT_DOUBLE_EQ(axes.y_of(labels.back()), 0) << load;
  }
}

TEST(ChartScale, ACurveCrossesALoadWhereItsDrawnLineComesDownThroughIt) {
  const ChartCurve c = curve({1.0, 1.1, 1.2}, {400, 100, 50});
  struct Case {
    double load;
    std::optional<double> span;
  } cases[] = {
      {200, 1.05},  // halfway between 400 and 100 on the log scale
      {100, 1.1},   // a row that carries exactly the load: the next step crosses at its start
      {50, 1.2},    // never below: its last span
      {401, {}},    // already below at the first span
  };
  for (const Case& k : cases) {
    std::optional<double> crossing = span_crossing(c, k.load);
    ASSERT_EQ(crossing.has_value(), k.span.has_value()) << k.load;
    if (crossing) {
      EXPECT_NEAR(*crossing, *k.span, 1e-12) << k.load;
    }
  }
  // A step down to no load at all has no place on the log scale: it crosses at its end.
  EXPECT_EQ(span_crossing(curve({1.0, 1.1}, {400, 0}), 200), 1.1);
  EXPECT_FALSE(span_crossing(curve({}, {}), 200).has_value());  // a table without rows
}

}  // namespace
}  // namespace purlin
