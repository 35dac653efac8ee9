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

}  // namespace purlin
