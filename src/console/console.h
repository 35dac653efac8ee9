#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "record/device.h"
#include "record/field_read.h"
#include "record/line_reader.h"
#include "record/text_unit.h"
#include "runtime/io_error.h"

/// The console: keyboard and screen. When both are terminals they share one line state, so the
/// typed line ends the screen's line; otherwise the console is split, and reading leaves the
/// screen's line as it was. Under a UTF-8 locale a terminal on either side is spoken to in
/// UTF-8; pipes and files get the Shift-JIS bytes.
namespace purlin {

/// What a console is made of.
struct ConsoleDevices {
  std::unique_ptr<OutputDevice> screen;
  std::unique_ptr<InputDevice> keyboard;
  bool shared = false;              // keyboard and screen are one terminal: one line state
  bool screen_is_terminal = false;  // its clear screen also sends the cursor home
  int typed_fd = -1;                // a terminal the pause reads a command from, as typed
  int watched_output = -1;          // a screen that is a pipe, watched for the loss of its reader
};

/// The devices of standard input and standard output, as they are and as the locale speaks.
ConsoleDevices standard_console_devices();

class Console {
 public:
  explicit Console(ConsoleDevices devices);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  TextUnit& output() { return output_; }
  bool output_is_terminal() const { return devices_.screen_is_terminal; }

  /// Each read takes one answer line. A failure (a rejected field, end of file, a read error,
  /// an over-long terminal line) comes back as its status with OnFailure::return_status, and
  /// `value` keeps what it held; with OnFailure::end_program it ends the program with the report.
  io_status read_choice(OnFailure on_failure, std::int32_t& value);
  io_status read_real(OnFailure on_failure, float& value);
  io_status read_text(OnFailure on_failure, PurlinName& value);

  /// A command line for the pause, at most `capacity` bytes of it into `answer`, without its
  /// line end: straight from a terminal as typed, or through the input unit. Returns the bytes
  /// taken, or nothing when more than blanks and tabs stood past `capacity` (the rest of the
  /// line is read away either way). A failure ends the program.
  std::optional<std::size_t> read_command_line(char* answer, std::size_t capacity);

  /// Writes `text` to the screen as it stands, outside the records and their line state (the
  /// pause and the stop); how it went is not examined.
  void write_unrecorded(std::string_view text);

 private:
  template <typename T>
  io_status read_field(OnFailure on_failure, FieldResult<T> (*reader)(std::string_view),
                       T& value);
  io_status fail_read(io_status status, std::size_t consumed, OnFailure on_failure);
  std::optional<std::size_t> read_typed_command(char* answer, std::size_t capacity);
  std::optional<std::size_t> read_command_through_unit(char* answer, std::size_t capacity);
  void end_if_output_unread() const;

  ConsoleDevices devices_;
  TextUnit output_;
  LineReader input_;
};

}  // namespace purlin
