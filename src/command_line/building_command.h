#pragma once

#include <functional>

#include "command_options/command_options.h"

/// `purlin building FILE.toml`: every purlin of a building file checked, in one document.
namespace purlin {

/// Declares the command's options; what it returns checks them (a usage error is thrown as
/// UsageError), reads the file, checks every purlin through the options of `check` it stands
/// for, writes the document asked for and gives the exit status: 0 when every purlin passes, 1
/// when one fails (or the document could not be written), 2 for an error in the file.
std::function<int()> building_command(CommandOptions& options);

}  // namespace purlin
