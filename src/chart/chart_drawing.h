#pragma once

#include <string>

#include "chart/chart_plan.h"
#include "runtime/outcome.h"

/// Draws a load–span chart with cairo, in the Japanese font printouts are set in.
namespace purlin {

/// The bytes of the chart file in `format`, or why it could not be drawn.
Outcome<std::string> draw_chart(const ChartPlan& plan, ChartFormat format);

}  // namespace purlin
