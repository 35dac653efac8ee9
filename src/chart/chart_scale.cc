/*
 * Picks the range of a chart's two axes, maps spans and loads to points of the frame, and finds
 * how far a curve carries a given load. The constructor fixes the range once, from the load line
 * or else from the curves, and the other members only read it. Grid lines and labels come from
 * that same range, so they agree with the mapping. The free functions at the end work on a curve's
 * own points and need no axes.
 */
#include "chart/chart_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace purlin {

namespace {

constexpr double band_steps[] = {1, 2, 5};

/// The step of 1, 2 or 5 times a power of ten at or below `load` (`down`), or at or above it.
double band_step(double load, bool down) {
  // The load must be above zero for its logarithm. Downward 12.56 gives 10; upward 314 gives 500.
  const int decade = static_cast<int>(std::floor(std::log10(load)));
  double best = down ? 0 : std::pow(10.0, decade + 1);
  // The neighbouring decades are tried too, and the tolerance below lets a load that rounding left
  // just off a step still match it.
  for (int d = decade - 1; d <= decade + 1; ++d)
    for (double step : band_steps) {
      const double value = step * std::pow(10.0, d);
      if (down && value <= load * (1 + 1e-12)) best = std::max(best, value);
      if (!down && value >= load * (1 - 1e-12)) best = std::min(best, value);
    }
  return best;
}

}  // namespace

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
  // Two metres at least keeps the divisor in x_of above zero.
  last_metre_ = std::max(2, static_cast<int>(std::ceil(last_span)));
  if (plan.load_line && *plan.load_line >= 1) {
    band_ = true;
    // For a load line of 3, the step under 0.6 is 0.5, which is raised to 1.
    lowest_load_ = std::max(1.0, band_step(*plan.load_line / 5, true));
    highest_load_ = band_step(*plan.load_line * 5, false);
    return;
  }
  if (largest == 0) return;  // nothing to draw: the first decade
  // The band of the curves: from the step at or below the smallest load to the one at or
  // above the largest.
  band_ = true;
  lowest_load_ = std::max(1.0, band_step(smallest, true));
  // When every load is 50 both ends would be 50 and y_of would divide by zero; doubling makes the
  // top 100.
  highest_load_ = std::max(band_step(largest, false), 2 * lowest_load_);
}

std::vector<double> ChartAxes::span_ticks() const {
  std::vector<double> spans;
  // Counting whole half metres keeps rounding errors from building up.
  for (int half = 2 * first_metre_; half <= 2 * last_metre_; ++half) spans.push_back(half / 2.0);
  return spans;
}

double ChartAxes::x_of(double span_m) const {
  double share = (span_m - first_metre_) / (last_metre_ - first_metre_);
  return frame_.left + share * (frame_.right - frame_.left);
}

double ChartAxes::y_of(double load) const {
  double share = std::log10(load / lowest_load_) / std::log10(highest_load_ / lowest_load_);
  return frame_.bottom - share * (frame_.bottom - frame_.top);
}

std::vector<double> ChartAxes::grid_loads() const {
  std::vector<double> loads;
  const int first = static_cast<int>(std::floor(std::log10(lowest_load_) + 1e-9));
  // A top that is itself a power of ten ends the loop before its own decade, so it is missing
  // here; labelled_loads adds it.
  for (int decade = first; std::pow(10.0, decade) < highest_load_ * (1 - 1e-9); ++decade)
    for (int step = 1; step < 10; ++step) {
      const double load = step * std::pow(10.0, decade);
      if (load >= lowest_load_ * (1 - 1e-9) && load <= highest_load_ * (1 + 1e-9)) loads.push_back(load);
    }
  return loads;
}

std::vector<double> ChartAxes::labelled_loads() const {
  std::vector<double> loads;
  for (double load : grid_loads()) {
    const double step = load / std::pow(10.0, std::floor(std::log10(load) + 1e-9));
    const bool decade = std::abs(step - 1) < 1e-9;
    if (decade || (band_ && (std::abs(step - 2) < 1e-9 || std::abs(step - 5) < 1e-9))) loads.push_back(load);
  }
  if (!loads.empty() && loads.back() < highest_load_ * (1 - 1e-9)) loads.push_back(highest_load_);
  return loads;
}

std::optional<double> span_crossing(const ChartCurve& curve, double load) {
  const std::size_t points = std::min(curve.spans.size(), curve.loads.size());
  if (points == 0 || curve.loads[0] < load) return std::nullopt;
  for (std::size_t i = 1; i < points; ++i) {
    if (curve.loads[i] >= load) continue;
    const double above = curve.loads[i - 1], below = curve.loads[i];
    // The share of the step at which the drawn line reaches the load, on the log scale.
    const double share = below <= 0 ? 1 : std::log(above / load) / std::log(above / below);
    return curve.spans[i - 1] + share * (curve.spans[i] - curve.spans[i - 1]);
  }
  return curve.spans[points - 1];
}

std::optional<LongestSpan> longest_span_carrying(const ChartCurve& curve, double load) {
  std::optional<LongestSpan> longest;
  const std::size_t points = std::min(curve.spans.size(), curve.loads.size());
  // Gives a span of the table, not a point between two as span_crossing does.
  for (std::size_t i = 0; i < points; ++i)
    if (curve.loads[i] >= load && (!longest || curve.spans[i] > longest->span_m))
      longest = LongestSpan{curve.spans[i], i + 1 == points};
  return longest;
}

std::string load_label(double load) {
  char text[32];
  std::snprintf(text, sizeof text, load < 1e10 ? "%.0f" : "%.0e", load);
  return text;
}

}  // namespace purlin
