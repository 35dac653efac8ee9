#include "console/fd_device.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/fd_write.h"
#include "runtime/signals.h"
#include "runtime/standard_streams.h"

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

/// Waits until `fd` has input; false when `watched_output` (-1: none) has lost its reader first.
/// While ending signals are only recorded (a printout is under way), the wait ends the run at
/// one, however close to the start of the wait it came.
bool wait_for_input(int fd, int watched_output) {
  pollfd both[2] = {{fd, POLLIN, 0}, {watched_output, 0, 0}};  // POLLERR needs no asking
  const nfds_t count = watched_output >= 0 ? 2 : 1;
  const bool recording = signals_being_recorded();
  while ((recording ? poll_unless_signalled(both, count, -1) : ::poll(both, count, -1)) < 0 && errno == EINTR)
    end_if_signalled();
  return (both[1].revents & POLLERR) == 0;
}

static_assert(EAGAIN == EWOULDBLOCK);

ReadResult bytes_read(std::size_t count) { return {ReadResult::Kind::bytes, count}; }

}  // namespace

long read_once(int fd, char* buffer, std::size_t capacity, int watched_output) {
  if ((watched_output >= 0 || signals_being_recorded()) && !wait_for_input(fd, watched_output))
    return read_given_up;
  for (;;) {
    ssize_t n = ::read(fd, buffer, capacity);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return -1;  // EWOULDBLOCK is EAGAIN here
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

ReadResult keyboard_result_of(long n, int fd) {
  if (n == read_given_up) return {ReadResult::Kind::output_gone};
  // A user's Ctrl-D ends the input for this question only; a terminal that has hung up has
  // ended for good, whether its hang-up came as an end of file or, to a read already under
  // way, as EIO.
  const bool hung_up = terminal_hung_up(fd);
  if (n < 0 && !hung_up) return {ReadResult::Kind::failed};
  return {ReadResult::Kind::end_of_input, 0, hung_up};
}

ReadResult typed_line(char* buffer, std::size_t count, std::size_t capacity) {
  if (count == capacity && buffer[count - 1] != '\n') return {ReadResult::Kind::too_long};
  std::size_t end = count;
  while (end > 0 && (buffer[end - 1] == '\x1a' || buffer[end - 1] == '\0')) --end;
  if (count < capacity && (end == 0 || buffer[end - 1] != '\n')) buffer[end++] = '\n';
  return bytes_read(end);
}

WriteOutcome FdOutput::write(std::string_view bytes) {
  // A standard output the program was started without refuses every write (EBADF), though a
  // stand-in holds its place so that no file can take it: nobody sees what is written.
  if (fd_ == STDOUT_FILENO && standard_output_closed_at_start()) {
    last_error_ = EBADF;
    return WriteOutcome::refused;
  }
  const int error = write_fully(fd_, bytes);
  if (error != 0) last_error_ = error;
  return outcome_of(error);
}

ReadResult KeyboardInput::read(char* buffer, std::size_t capacity) {
  long n = read_once(fd_, buffer, capacity, watched_output_);
  if (n <= 0) return keyboard_result_of(n, fd_);
  ReadResult line = typed_line(buffer, static_cast<std::size_t>(n), capacity);
  if (line.kind == ReadResult::Kind::too_long) discard_rest_of_line(fd_);
  return line;
}

ReadResult StreamInput::read(char* buffer, std::size_t capacity) {
  if (padding_ended_) {
    padding_ended_ = false;
    return {ReadResult::Kind::end_of_input};
  }
  for (;;) {
    long n = next_bytes(buffer, capacity);
    if (n == read_given_up) return {ReadResult::Kind::output_gone};
    if (n < 0) return {ReadResult::Kind::failed};
    if (n == 0) return {ReadResult::Kind::end_of_input};
    if (std::memchr(buffer, '\0', static_cast<std::size_t>(n)) == nullptr) {  // the usual read
      nul_run_ = 0;
      return bytes_read(static_cast<std::size_t>(n));
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
      if (buffer[i] != '\0') {
        buffer[kept++] = buffer[i];
        nul_run_ = 0;
      } else if (++nul_run_ == nul_run_limit) {
        nul_run_ = 0;
        held_back_.insert(0, buffer + i + 1, static_cast<std::size_t>(n) - i - 1);  // after the end
        if (kept == 0) return {ReadResult::Kind::end_of_input};
        padding_ended_ = true;
        return bytes_read(kept);
      }
    }
    if (kept > 0) return bytes_read(kept);  // a read of only NUL bytes delivered nothing
  }
}

long StreamInput::read_raw(char* buffer, std::size_t capacity) {
  return read_once(fd_, buffer, capacity, watched_output_);
}

long StreamInput::next_bytes(char* buffer, std::size_t capacity) {
  if (held_back_.empty()) return read_raw(buffer, capacity);
  std::size_t n = std::min(capacity, held_back_.size());
  held_back_.copy(buffer, n);
  held_back_.erase(0, n);
  return static_cast<long>(n);
}

}  // namespace purlin
