#include "textio/command_runner.h"

#include <cstdlib>
#include <string>

#include "textio/child_process.h"

namespace purlin {
namespace {

/// Runs `interpreter` (looked for as places_of says) with `option` and the command line.
bool run_with(const std::string& interpreter, const char* option, const std::string& command_line) {
  for (const std::string& place : places_of(interpreter)) {
    const char* const argv[] = {interpreter.c_str(), option, command_line.c_str(), nullptr};
    if (run_and_wait(place, argv)) return true;
  }
  return false;
}

}  // namespace

void run_command(std::string_view command_line) {
  const std::string line(command_line);
  const char* comspec = std::getenv("COMSPEC");
  if (comspec != nullptr && *comspec != '\0' && run_with(comspec, "/c", line)) return;
  // command.com is looked for in the absolute folders of PATH only, never in the current
  // directory, so a file left there cannot decide what runs.
  if (run_with("command.com", "/c", line)) return;
  run_with("/bin/sh", "-c", line);
}

}  // namespace purlin
