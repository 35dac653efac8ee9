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
  std::string output;
};

/// Declares the options of the command.
void add_chart_options(CLI::App& chart, ChartOptions& options);

/// What the chart of `table` shows: its nine columns against the span, and with `load` (as
/// typed) the line at that roof load.
ChartPlan chart_plan_of(const TableRequest& table, const std::optional<std::string>& load);

/// Checks the options (a usage error is thrown as UsageError) and writes the chart's file; the
/// exit status.
int run_chart(const ChartOptions& options);

}  // namespace purlin
