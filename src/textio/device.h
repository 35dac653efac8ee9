#pragma once

#include <cstddef>
#include <string_view>

/// The devices beneath the record layer: where a unit's bytes go and where its answer lines
/// come from. The record layer composes records and decides what a failure means; a device only
/// moves bytes, and says how it went.
namespace purlin {

/// How a device took the bytes of one write.
enum class WriteOutcome {
  written,
  no_space,  // the system had no room for the bytes that were left (ENOSPC, EDQUOT)
  refused,   // access denied, a lock violation, or a pipe without reader (EACCES, EPERM, EPIPE)
  lost,      // any other failure: the bytes that were left are lost
};

class OutputDevice {
 public:
  virtual ~OutputDevice() = default;
  /// Writes all of `bytes`, going on after a short write, waiting when the device is full for
  /// the moment, and stopping at the first failure.
  virtual WriteOutcome write(std::string_view bytes) = 0;
};

/// A read given up: the output that the answers are for is a pipe that nobody reads any more.
inline constexpr long read_output_gone = -2;

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  /// One read of at most `capacity` bytes: the count, 0 at end of file, -1 when it failed,
  /// read_output_gone when it was given up because the output it answers has no reader.
  virtual long read(char* buffer, std::size_t capacity) = 0;
  /// Reads and drops what is left of the current typed line, its line end included.
  virtual void discard_rest_of_line() = 0;
  /// A keyboard: one read delivers one typed line.
  virtual bool delivers_lines() const = 0;
  /// A keyboard whose terminal has hung up: nothing will ever be typed on it again.
  virtual bool hung_up() const = 0;
};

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
