#pragma once

#include <functional>

#include "command_options/command_options.h"

/// `purlin sections`: the catalogue of standard lip channels.
namespace purlin {

/// Declares the command's options; what it returns writes the catalogue in the format asked,
/// its figures in cm units and kg/m whatever the units, and gives the exit status.
std::function<int()> sections_command(CommandOptions& options);

}  // namespace purlin
