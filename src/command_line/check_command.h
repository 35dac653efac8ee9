#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/purlin_check.h"

#include "command_options/command_options.h"

/// `purlin check`: one purlin checked on a real roof, on its calculation sheet.
namespace purlin {

/// Declares the command's options; what it returns checks them (a usage error is thrown as
/// UsageError), writes the sheet or its JSON, and gives the exit status: 0 when every check
/// holds, 1 when one does not (or the sheet could not be written or printed).
std::function<int()> check_command(CommandOptions& options);

/// The check that `arguments` ask for, read and checked as `purlin check ARGUMENTS...` reads and
/// checks them (a usage error is thrown as UsageError): a building file's purlin is checked
/// through the very options it stands for.
CheckInput check_input_from(const std::vector<std::string>& arguments);

}  // namespace purlin
