#pragma once

#include <functional>

#include "command_options/command_options.h"

/// `purlin table`: one load table without the dialog.
namespace purlin {

/// Declares the command's options; what it returns checks them (a usage error is thrown as
/// UsageError) and writes the table, and gives the exit status.
std::function<int()> table_command(CommandOptions& options);

}  // namespace purlin
