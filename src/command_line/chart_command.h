#pragma once

#include <functional>

#include "command_options/command_options.h"

/// `purlin chart`: the load–span chart of one table, as an SVG, PNG or PDF file.
namespace purlin {

/// Declares the command's options; what it returns checks them (a usage error is thrown as
/// UsageError) and writes the chart's file, and gives the exit status.
std::function<int()> chart_command(CommandOptions& options);

}  // namespace purlin
