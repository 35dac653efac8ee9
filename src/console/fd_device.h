#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "record/device.h"

/// The devices of file descriptors: the console's streams as they stand, a file or a pipe as
/// one stream of bytes, and a keyboard whose every read is one typed line.
namespace purlin {

/// A file descriptor written as it stands: a pipe, a file, a terminal that takes Shift-JIS.
class FdOutput final : public OutputDevice {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  WriteOutcome write(std::string_view bytes) override;
  /// The errno of the last write that failed, for a caller that says the system's own words.
  int last_error() const { return last_error_; }

 private:
  int fd_;
  int last_error_ = 0;
};

/// A file or a pipe: one stream of bytes, the same however its reads split it. NUL bytes carry
/// nothing and are dropped wherever they stand; a run of them too long to be padding is an end
/// of the input at the point where it grew too long, told after the bytes before it, and the
/// bytes after it are read on. While a read waits, `watched_output` (-1: none) is watched for
/// the loss of its reader.
class StreamInput : public InputDevice {
 public:
  explicit StreamInput(int fd, int watched_output = -1) : fd_(fd), watched_output_(watched_output) {}
  ReadResult read(char* buffer, std::size_t capacity) final;

  // More NUL bytes in a row than a terminal line holds are no answers but an endless padding
  // (a device of zeros, say).
  static constexpr std::size_t nul_run_limit = 4096;

 protected:
  /// One read of the stream as it stands, as read_once gives it (a test may deliver its own).
  virtual long read_raw(char* buffer, std::size_t capacity);

 private:
  long next_bytes(char* buffer, std::size_t capacity);

  int fd_;
  int watched_output_;
  std::size_t nul_run_ = 0;     // NUL bytes read in a row
  bool padding_ended_ = false;  // such a run grew too long: the next read is an end of input
  std::string held_back_;       // what the stream delivered after that end, read from first
};

/// A keyboard that takes Shift-JIS: each read of the terminal is one typed line (typed_line).
class KeyboardInput final : public InputDevice {
 public:
  explicit KeyboardInput(int fd, int watched_output = -1) : fd_(fd), watched_output_(watched_output) {}
  ReadResult read(char* buffer, std::size_t capacity) override;

 private:
  int fd_;
  int watched_output_;
};

/// What `count` bytes that a terminal delivered into room for `capacity` make of a typed line:
/// trailing Ctrl-Z and NUL bytes are dropped, and a line shorter than the room is complete
/// without its line end (one is supplied). All of the room without a line end is a line too
/// long for the record (too_long; the caller reads its rest away).
ReadResult typed_line(char* buffer, std::size_t count, std::size_t capacity);

/// One read of `fd`, tried again when a signal interrupts it, and waiting for input when `fd`
/// is non-blocking. While it waits, `watched_output` (-1: none) is watched: when it is a pipe
/// that has lost its reader, the read is given up. The count, 0 at end of file, -1 when it
/// failed, read_given_up when the output has no reader.
long read_once(int fd, char* buffer, std::size_t capacity, int watched_output = -1);
inline constexpr long read_given_up = -2;

/// The result of a read_once that did not deliver bytes, for the terminal on `fd`.
ReadResult keyboard_result_of(long n, int fd);

/// Reads and drops what is left of a terminal line on `fd`, up to and including its line end.
void discard_rest_of_line(int fd);

/// True when the terminal on `fd` has hung up.
bool terminal_hung_up(int fd);

}  // namespace purlin
