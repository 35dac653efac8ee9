#pragma once

#include <array>
#include <cstddef>

#include "codepage/cp932.h"
#include "console/fd_device.h"
#include "runtime/locale_charset.h"

/// A terminal that speaks UTF-8. The program's bytes are code page 932 everywhere behind this
/// edge; here, and only here, they are converted, so the screen shows the Japanese texts and
/// every width on it stays what it is in Shift-JIS bytes.
namespace purlin {

/// Standard output on a UTF-8 terminal: each write is converted from code page 932 first.
class Utf8TerminalOutput final : public OutputDevice {
 public:
  explicit Utf8TerminalOutput(int fd);
  WriteOutcome write(std::string_view bytes) override;
  /// The errno of the last write that failed.
  int last_error() const { return terminal_.last_error(); }

 private:
  static constexpr std::size_t chunk = 256;  // Shift-JIS bytes converted at a time
  FdOutput terminal_;
  Cp932Decoder decoder_;
  std::array<char, 3 * (chunk + 1)> utf8_{};
};

/// Standard input from a UTF-8 terminal: each typed line is read whole and converted to code
/// page 932, then handed out as the terminal would have handed out the Shift-JIS line, so the
/// record layer's limits (132 bytes a read, a line too long) apply to the Shift-JIS bytes.
class Utf8TerminalInput final : public InputDevice {
 public:
  /// While a read waits, `watched_output` (-1: none) is watched for the loss of its reader.
  explicit Utf8TerminalInput(int fd, int watched_output = -1)
      : fd_(fd), watched_output_(watched_output) {}
  ReadResult read(char* buffer, std::size_t capacity) override;

 private:
  void discard_rest_of_line();

  // A terminal line holds at most 4096 bytes; as code page 932 it can at most double (a byte
  // that is not UTF-8 becomes the two bytes of the geta mark).
  static constexpr std::size_t typed_capacity = 4096;
  int fd_;
  int watched_output_;
  Cp932Encoder encoder_;
  std::array<char, typed_capacity> typed_{};
  std::array<char, 2 * typed_capacity> converted_{};
  std::size_t converted_start_ = 0;
  std::size_t converted_length_ = 0;
  bool typed_line_complete_ = true;  // the last terminal read ended with its line end
};

}  // namespace purlin
