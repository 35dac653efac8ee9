#pragma once

#include <cstddef>
#include <string_view>

/// The devices beneath the record layer: where a unit's bytes go and where its answer lines
/// come from. The record layer composes records, reads lines and decides what a failure means;
/// a device moves bytes, in the device's own way, and says how it went.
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

/// How one read went.
struct ReadResult {
  enum class Kind {
    bytes,         // `count` bytes were read
    end_of_input,  // nothing more for now; `for_good` when nothing will ever come
    too_long,      // a typed line longer than the record; the device has read its rest away
    failed,        // the system could not read
    output_gone,   // given up: the output the answers are for has no reader any more
  };
  Kind kind = Kind::bytes;
  std::size_t count = 0;
  bool for_good = true;
};

/// Where answer lines come from. A keyboard hands out one typed line a read, ending in its line
/// end; a file or a pipe hands out its stream of bytes, however its reads happen to split it.
class InputDevice {
 public:
  virtual ~InputDevice() = default;
  /// One read of at most `capacity` bytes (the room left in a 132-byte record, at least 1).
  virtual ReadResult read(char* buffer, std::size_t capacity) = 0;
};

}  // namespace purlin
