#pragma once

/// The program's command line, its second face beside the dialog: options in the manner of
/// Linux tools, and the commands they run. It parses, checks and chooses a writer; the loads
/// are the dialog's, from the same calculation and report.
#include <string>

namespace purlin {

/// Runs the command `argv` names (argc is 2 or more: without arguments the program is the
/// dialog) and returns the exit status: 0 done, 1 the output could not be written or printed,
/// 2 a usage error (one line on standard error, nothing on standard output). A failure of the
/// calculation ends the program as it ends the dialog.
int run_command_line(int argc, char** argv);

/// A bash completion script for the program: its commands, and each command's options, from the
/// same table the command line is parsed with.
std::string bash_completion_script();

}  // namespace purlin
