#pragma once

#include <string_view>

namespace purlin {

/// Runs one command line typed at a pause and waits for it: with the interpreter named by
/// COMSPEC ("/c" and the line), else with "command.com" found along PATH, else with this
/// system's own /bin/sh ("-c" and the line). Nothing is reported when none can be started,
/// and the command's exit status is not looked at.
void run_command(std::string_view command_line);

}  // namespace purlin
