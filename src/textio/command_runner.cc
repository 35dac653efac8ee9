#include "textio/command_runner.h"

#include <cstdlib>
#include <string>

#include "textio/child_process.h"

namespace purlin {
namespace {

bool run_with(const char* interpreter, const char* option, const std::string& command_line) {
  const char* const argv[] = {interpreter, option, command_line.c_str(), nullptr};
  pid_t child = start_program(argv);
  if (child < 0) return false;
  wait_for_program(child);
  return true;
}

}  // namespace

void run_command(std::string_view command_line) {
  const std::string line(command_line);
  const char* comspec = std::getenv("COMSPEC");
  if (comspec != nullptr && *comspec != '\0' && run_with(comspec, "/c", line)) return;
  // command.com is looked for along PATH only, never first in the current directory, so a
  // file left there cannot decide what runs.
  if (run_with("command.com", "/c", line)) return;
  run_with("/bin/sh", "-c", line);
}

}  // namespace purlin
