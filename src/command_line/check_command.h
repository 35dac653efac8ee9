#pragma once

#include <functional>

#include "command_options/command_options.h"

/// `purlin check`: one purlin checked on a real roof, on its calculation sheet.
namespace purlin {

/// Declares the command's options; what it returns checks them (a usage error is thrown as
/// UsageError), writes the sheet or its JSON, and gives the exit status: 0 when every check
/// holds, 1 when one does not (or the sheet could not be written or printed).
std::function<int()> check_command(CommandOptions& options);

}  // namespace purlin
