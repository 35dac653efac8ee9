#pragma once

#include <optional>

#include "chart/chart_plan.h"
#include "report/table_request.h"

/// What the chart of a table shows: the program's half of the chart, which the printing module
/// draws.
namespace purlin {

/// The roof load a chart marks the longest spans for, and the purlin's own weight added to it.
struct ChartLoad {
  float load = 0;          // as it was used, per m2 of roof
  double own_weight = 0;   // per m2 of roof
  enum class OwnWeight { counted, in_the_load, no_mass } own = OwnWeight::counted;
  double needed() const { return load + own_weight; }
};

/// What the chart of `table` shows: its nine columns against the span, its printed rows, or
/// with a load the rows until every column has fallen below the load and its own weight, and
/// the line at that load; the inputs, the spacing and the unit in its heading, and what it
/// does not check under its key.
ChartPlan chart_plan_of(const TableRequest& table, const std::optional<ChartLoad>& load);

/// The largest load any curve of `plan` reaches: what its shortest span carries.
double largest_load(const ChartPlan& plan);

}  // namespace purlin
