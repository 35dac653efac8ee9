#pragma once

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "chart/chart_plan.h"
#include "command_line/table_request.h"

/// `purlin chart`: the load–span chart of one table, as an SVG, PNG or PDF file.
namespace purlin {

/// The options of `purlin chart`, as typed.
struct ChartOptions {
  TableInputOptions table;
  std::optional<std::string> load;
  std::optional<std::string> mass;
  bool no_self_weight = false;
  std::string output;
};

/// Declares the options of the command.
void add_chart_options(CLI::App& chart, ChartOptions& options);

/// The roof load a chart marks the longest spans for, and the purlin's own weight added to it.
struct ChartLoad {
  float load = 0;          // as it was used, per m2 of roof
  double own_weight = 0;   // per m2 of roof
  enum class OwnWeight { counted, in_the_load, no_mass } own = OwnWeight::counted;
  double needed() const { return load + own_weight; }
};

/// What the chart of `table` shows: its nine columns against the span, its printed rows, or
/// with a load the rows until every column has fallen below the load and its own weight, and
/// the line at that load.
ChartPlan chart_plan_of(const TableRequest& table, const std::optional<ChartLoad>& load);

/// Checks the options (a usage error is thrown as UsageError) and writes the chart's file; the
/// exit status.
int run_chart(const ChartOptions& options);

}  // namespace purlin
