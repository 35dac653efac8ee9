#include "textio/pause_stop.h"

#include <unistd.h>

#include "runtime/exit_status.h"
#include "runtime/fd_write.h"
#include "runtime/termination.h"
#include "textio/command_runner.h"
#include "textio/device.h"

namespace purlin {
namespace {

constexpr std::size_t answer_capacity = 128;

/// One line straight from the terminal, without the line end that arrived. The rest of a line
/// longer than the answer is read away, so it cannot become the answer to the next question.
std::size_t read_terminal_answer(char* answer) {
  long n = read_once(STDIN_FILENO, answer, answer_capacity);
  if (n <= 0) return 0;
  auto length = static_cast<std::size_t>(n);
  if (answer[length - 1] == '\n') {
    --length;
    if (length > 0 && answer[length - 1] == '\r') --length;
    return length;
  }
  if (length == answer_capacity) discard_rest_of_line(STDIN_FILENO);
  return length;
}

}  // namespace

void pause(Console& console) {
  console.output().write_pending_line_end();
  write_unexamined(STDOUT_FILENO,
                   "Pause - Please enter a blank line (to continue) or a DOS command.\r\n");
  char answer[answer_capacity];
  std::size_t length = console.input_is_terminal()
                           ? read_terminal_answer(answer)
                           : console.read_answer_line(answer, answer_capacity);
  while (length > 0 && (answer[length - 1] == ' ' || answer[length - 1] == '\t')) --length;
  if (length >= 2) run_command({answer, length});
}

void stop(Console& console) {
  console.output().write_pending_line_end();
  write_unexamined(STDOUT_FILENO, "Stop - Program terminated.\r\n");
  terminate_program(exit_normal_end, true);
}

}  // namespace purlin
