#include "chart/chart_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace purlin {

ChartAxes::ChartAxes(const ChartPlan& plan, ChartBox frame) : frame_(frame) {
  double last_span = 0;
  double smallest = std::numeric_limits<double>::infinity();
  double largest = 0;
  for (const ChartCurve& curve : plan.curves) {
    for (double span : curve.spans) last_span = std::max(last_span, span);
    for (double load : curve.loads) {
      if (load < 1) continue;
      smallest = std::min(smallest, load);
      largest = std::max(largest, load);
    }
  }
  if (plan.load_line && *plan.load_line >= 1) {
    smallest = std::min(smallest, *plan.load_line);
    largest = std::max(largest, *plan.load_line);
  }
  last_metre_ = std::max(2, static_cast<int>(std::ceil(last_span)));
  if (largest == 0) return;  // nothing to draw: the first decade
  lowest_decade_ = static_cast<int>(std::floor(std::log10(smallest)));
  highest_decade_ = std::max(lowest_decade_ + 1, static_cast<int>(std::ceil(std::log10(largest))));
}

double ChartAxes::x_of(double span_m) const {
  double share = (span_m - first_metre_) / (last_metre_ - first_metre_);
  return frame_.left + share * (frame_.right - frame_.left);
}

double ChartAxes::y_of(double load) const {
  double share = (std::log10(load) - lowest_decade_) / (highest_decade_ - lowest_decade_);
  return frame_.bottom - share * (frame_.bottom - frame_.top);
}

std::optional<LongestSpan> longest_span_carrying(const ChartCurve& curve, double load) {
  std::optional<LongestSpan> longest;
  const std::size_t points = std::min(curve.spans.size(), curve.loads.size());
  for (std::size_t i = 0; i < points; ++i)
    if (curve.loads[i] >= load && (!longest || curve.spans[i] > longest->span_m))
      longest = LongestSpan{curve.spans[i], i + 1 == points};
  return longest;
}

}  // namespace purlin
