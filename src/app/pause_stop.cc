#include "app/pause_stop.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>

#include "runtime/exit_status.h"
#include "runtime/fd_write.h"
#include "runtime/termination.h"
#include "runtime/command_runner.h"
#include "console/fd_device.h"

namespace purlin {
namespace {

constexpr std::size_t answer_capacity = 128;  // the longest command a pause runs
constexpr std::size_t terminal_line_capacity = 4096;  // the most a terminal delivers as one line

constexpr std::string_view pause_prompt =
    "Pause - Please enter a blank line (to continue) or a DOS command.\r\n";
constexpr std::string_view command_too_long =
    "The command is longer than 128 characters and was not run.\r\n";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

/// One line straight from the terminal, without the line end that arrived; nothing when more
/// than blanks and tabs stood past the answer's capacity. The rest of a line longer than the
/// terminal delivers at once is read away, so it cannot become the answer to the next question.
std::optional<std::size_t> read_terminal_answer(const Console& console, char* answer) {
  std::array<char, terminal_line_capacity> line;
  long n = read_once(STDIN_FILENO, line.data(), line.size(), console.output_watch());
  if (n == read_output_gone) console.end_if_output_unread();
  if (n <= 0) return 0;
  auto length = static_cast<std::size_t>(n);
  if (line[length - 1] == '\n') {
    --length;
    if (length > 0 && line[length - 1] == '\r') --length;
  } else if (length == line.size()) {
    discard_rest_of_line(STDIN_FILENO);
    return std::nullopt;
  }
  while (length > answer_capacity && is_blank(line[length - 1])) --length;
  if (length > answer_capacity) return std::nullopt;
  std::copy_n(line.data(), length, answer);
  return length;
}

}  // namespace

void pause(Console& console) {
  console.output().write_pending_line_end();
  for (;;) {
    write_unexamined(STDOUT_FILENO, pause_prompt);
    char answer[answer_capacity];
    console.end_if_output_unread();
    std::optional<std::size_t> read = console.input_is_terminal()
                                          ? read_terminal_answer(console, answer)
                                          : console.read_answer_line(answer, answer_capacity);
    if (!read) {
      // Never a part of what was typed: a cut command can do what the whole one would not.
      write_unexamined(STDOUT_FILENO, command_too_long);
      continue;
    }
    std::size_t length = *read;
    while (length > 0 && is_blank(answer[length - 1])) --length;
    if (length >= 2) run_command({answer, length});
    return;
  }
}

void stop(Console& console) {
  console.output().write_pending_line_end();
  write_unexamined(STDOUT_FILENO, "Stop - Program terminated.\r\n");
  terminate_program(exit_normal_end);
}

}  // namespace purlin
