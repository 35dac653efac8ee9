#include "console/fd_device.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/fd_write.h"

namespace purlin {
namespace {

WriteOutcome outcome_of(int error) {
  if (error == 0) return WriteOutcome::written;
  if (error == ENOSPC || error == EDQUOT) return WriteOutcome::no_space;
  // A pipe whose reader has gone will never take a byte again: the program must not go on
  // asking questions that nobody sees, and reading answers meant for someone else.
  if (error == EACCES || error == EPERM || error == EPIPE) return WriteOutcome::refused;
  return WriteOutcome::lost;
}

}  // namespace

/// Waits until `fd` has input; false when `watched_output` has lost its reader first.
bool wait_for_input(int fd, int watched_output) {
  pollfd both[2] = {{fd, POLLIN, 0}, {watched_output, 0, 0}};  // POLLERR needs no asking
  while (::poll(both, 2, -1) < 0 && errno == EINTR) {
  }
  return (both[1].revents & POLLERR) == 0;
}

long read_once(int fd, char* buffer, std::size_t capacity, int watched_output) {
  if (watched_output >= 0 && !wait_for_input(fd, watched_output)) return read_output_gone;
  for (;;) {
    ssize_t n = ::read(fd, buffer, capacity);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    // Left non-blocking by another program: wait for input, as a blocking read would.
    pollfd wait_for{fd, POLLIN, 0};
    ::poll(&wait_for, 1, -1);
  }
}

void discard_rest_of_line(int fd) {
  char scrap[256];
  for (;;) {
    long n = read_once(fd, scrap, sizeof scrap);
    if (n <= 0 || scrap[n - 1] == '\n') return;
  }
}

bool terminal_hung_up(int fd) {
  pollfd state{fd, POLLIN, 0};
  return ::poll(&state, 1, 0) == 1 && (state.revents & POLLHUP) != 0;
}

WriteOutcome FdOutput::write(std::string_view bytes) { return outcome_of(write_fully(fd_, bytes)); }

long FdInput::read(char* buffer, std::size_t capacity) {
  return read_once(fd_, buffer, capacity, watched_output_);
}

void FdInput::discard_rest_of_line() { purlin::discard_rest_of_line(fd_); }

bool FdInput::hung_up() const { return terminal_ && terminal_hung_up(fd_); }

}  // namespace purlin
