#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/chart_plan.h"

/// Where a chart's parts stand: its size, the plot's frame, and the axes that map a span and a
/// load to a point of the frame. Kept apart from the drawing so that the mapping is plain
/// arithmetic.
namespace purlin {

/// The chart is an A4 landscape sheet at 96 units to the inch: pixels of a PNG, user units of
/// an SVG; a PDF is the sheet itself, in points.
inline constexpr double chart_width = 1123;
inline constexpr double chart_height = 794;

struct ChartBox {
  double left, top, right, bottom;
};

/// The plot's frame on the chart: room above for the titles, at the left and below for the
/// axes' numbers and names, and at the right for the key, which so never hides a curve.
inline constexpr ChartBox plot_frame{100, 112, chart_width - 250, chart_height - 72};

/// The axes of one chart. Spans run linearly from 1 m to the whole metre at or past the last
/// span of any curve (2 m at least), with a tick every 0.5 m. Loads run on a log scale, labelled
/// at each step of 1, 2 or 5 times a power of ten. Without a load line it frames the band of
/// the curves: from the step at or below the smallest load of 1 or more to the one at or above
/// the largest (C-150x50x20x2.3 at slope 30: 60 to 19 644 kg/m2, framed 50 to 20 000). With a load
/// line W it frames the band around W: from the step at or below W/5 to the one at or above 5W
/// (W = 62.8: 10 to 500, labelled 10, 20, 50, 100, 200, 500). Loads below 1 have no place on the
/// scale and are not drawn.
class ChartAxes {
 public:
  ChartAxes(const ChartPlan& plan, ChartBox frame);

  double x_of(double span_m) const;
  double y_of(double load) const;

  int first_metre() const { return first_metre_; }
  int last_metre() const { return last_metre_; }
  double lowest_load() const { return lowest_load_; }    // at the bottom
  double highest_load() const { return highest_load_; }  // at the top
  /// The loads whose grid lines are drawn: 1 to 9 times each power of ten within the scale.
  std::vector<double> grid_loads() const;
  /// The loads whose grid lines are labelled.
  std::vector<double> labelled_loads() const;
  const ChartBox& frame() const { return frame_; }
  /// The spans of the ticks and grid lines along the span axis: every 0.5 m.
  std::vector<double> span_ticks() const;

 private:
  ChartBox frame_;
  int first_metre_ = 1;
  int last_metre_ = 2;
  double lowest_load_ = 1;
  double highest_load_ = 10;
  bool band_ = false;  // framed around a load line, labelled at steps of 1, 2 and 5
};

/// A load axis's label, at most 10 characters so that it stands within the chart's left margin:
/// the whole number up to 10 digits, else its power of ten. Examples: 500 -> "500",
/// 2000000000 -> "2000000000", 50000000000 -> "5e+10".
std::string load_label(double load);

/// The longest span of `curve` whose load is `load` or more; nothing when no span carries it.
/// `beyond` tells that the curve's last span still carries it: the table ends before the load
/// falls below it.
struct LongestSpan {
  double span_m;
  bool beyond;
};
std::optional<LongestSpan> longest_span_carrying(const ChartCurve& curve, double load);

/// Where `curve`, drawn straight between its points on the chart's scales (spans linear, loads
/// logarithmic), comes down through `load`: the span of the crossing, its last span when it
/// never falls below the load, nothing when its first load is already below it.
std::optional<double> span_crossing(const ChartCurve& curve, double load);

}  // namespace purlin
