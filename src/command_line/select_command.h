#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/purlin_check.h"

#include "command_options/command_options.h"

/// `purlin select`: the lightest sections of the catalogue that carry a roof load at a span.
namespace purlin {

/// Declares the command's options; what it returns checks them (a usage error is thrown as
/// UsageError), writes the sections that carry the load, lightest first, as text or JSON, and
/// gives the exit status, 1 when none does.
std::function<int()> select_command(CommandOptions& options);

/// The roof that `purlin select ARGUMENTS...` (with --dead) would choose sections for, read and
/// checked as that command reads and checks them (a usage error is thrown as UsageError).
CheckInput select_roof_from(const std::vector<std::string>& arguments);

}  // namespace purlin
