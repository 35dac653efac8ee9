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
}

TEST(ChartScale, LoadsRunOverWholeDecadesAndSpansOverWholeMetres) {
  ChartPlan plan;
  plan.curves = {curve({1.0, 3.3}, {100, 1000}), curve({1.0, 3.3}, {0, 150})};
  const ChartAxes axes(plan, {0, 0, 300, 300});
  // A load of 0 has no place on a log scale; 100 and 1000 are decades themselves.
  EXPECT_EQ(axes.lowest_decade(), 2);
  EXPECT_EQ(axes.highest_decade(), 3);
  EXPECT_EQ(axes.last_metre(), 4);
  EXPECT_DOUBLE_EQ(axes.y_of(100), 300);
  EXPECT_DOUBLE_EQ(axes.y_of(1000), 0);
  EXPECT_DOUBLE_EQ(axes.x_of(1), 0);
  EXPECT_DOUBLE_EQ(axes.x_of(4), 300);
  // A load line below every curve widens the scale to its decade.
  plan.load_line = 60;
  EXPECT_EQ(ChartAxes(plan, {0, 0, 300, 300}).lowest_decade(), 1);
}

}  // namespace
}  // namespace purlin
