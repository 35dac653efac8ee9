#include "app/pause_stop.h"

#include <cstring>
#include <optional>

#include "runtime/command_runner.h"

namespace purlin {
namespace {

constexpr std::size_t answer_capacity = 128;  // the longest command a pause runs

constexpr std::string_view pause_prompt =
    "Pause - Please enter a blank line (to continue) or a DOS command.\r\n";
constexpr std::string_view command_too_long =
    "The command is longer than 128 characters and was not run.\r\n";
constexpr std::string_view command_with_nul =
    "The command holds a NUL character and was not run.\r\n";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void pause(Session& session) {
  Console& console = session.console();
  console.output().write_pending_line_end();
  for (;;) {
    console.write_unrecorded(pause_prompt);
    char answer[answer_capacity];
    std::optional<std::size_t> read = console.read_command_line(answer, answer_capacity);
    session.notices().were_seen();
    if (!read) {
      // Never a part of what was typed: a cut command can do what the whole one would not.
      console.write_unrecorded(command_too_long);
      continue;
    }
    std::size_t length = *read;
    // The interpreter would take a command only up to its first NUL: never a part of it.
    if (std::memchr(answer, '\0', length) != nullptr) {
      console.write_unrecorded(command_with_nul);
      continue;
    }
    while (length > 0 && is_blank(answer[length - 1])) --length;
    if (length >= 2) run_command({answer, length});
    return;
  }
}

void stop(Console& console) {
  console.output().write_pending_line_end();
  console.write_unrecorded("Stop - Program terminated.\r\n");
}

}  // namespace purlin
