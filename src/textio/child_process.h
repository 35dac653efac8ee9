#pragma once

#include <string>
#include <vector>

/// Running the command interpreter of a pause. Programs are started directly, never through a
/// shell line of our own, and with default signal handling.
namespace purlin {

/// Starts the program in the file `path` with `argv` and the program's standard streams, and
/// waits until it has ended; its status is not looked at. While it runs, the program ignores
/// SIGINT and SIGQUIT (a Ctrl-C at the terminal is the command's, not ours) and the command gets
/// their default handling. Returns false, with nothing run, when the file cannot be started.
bool run_and_wait(const std::string& path, const char* const* argv);

/// Where `name` is looked for: the name itself when it holds a "/", else the name in each
/// absolute folder of PATH, in order. An empty or relative entry of PATH names the current
/// folder or one under it, which anyone could have filled, so it is never searched.
std::vector<std::string> places_of(const std::string& name);

}  // namespace purlin
