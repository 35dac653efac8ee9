#pragma once

#include <cstddef>
#include <string_view>

#include "record/device.h"

/// The devices of file descriptors: the console's streams as they stand, and the reads and
/// checks a terminal needs.
namespace purlin {

/// A file descriptor written as it stands: a pipe, a file, a terminal that takes Shift-JIS.
class FdOutput final : public OutputDevice {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  WriteOutcome write(std::string_view bytes) override;

 private:
  int fd_;
};

/// A file descriptor read as it stands; `terminal` says it is a keyboard. While a read waits,
/// `watched_output` (-1: none) is watched for the loss of its reader.
class FdInput final : public InputDevice {
 public:
  FdInput(int fd, bool terminal, int watched_output = -1)
      : fd_(fd), terminal_(terminal), watched_output_(watched_output) {}
  long read(char* buffer, std::size_t capacity) override;
  void discard_rest_of_line() override;
  bool delivers_lines() const override { return terminal_; }
  bool hung_up() const override;

 private:
  int fd_;
  bool terminal_;
  int watched_output_;
};

/// One read of `fd`, tried again when a signal interrupts it, and waiting for input when `fd`
/// is non-blocking. While it waits, `watched_output` (-1: none) is watched: when it is a pipe
/// that has lost its reader, the read is given up and returns read_output_gone.
long read_once(int fd, char* buffer, std::size_t capacity, int watched_output = -1);

/// Reads and drops what is left of a terminal line on `fd`, up to and including its line end.
void discard_rest_of_line(int fd);

/// True when the terminal on `fd` has hung up.
bool terminal_hung_up(int fd);

}  // namespace purlin
