#pragma once

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/io_error.h"
#include "record/field_read.h"
#include "record/text_unit.h"

/// The console: keyboard and screen. When both are terminals one unit serves both, so the
/// typed line and the screen share one line state; otherwise the console is split into an
/// input unit on standard input and an output unit on standard output. Under a UTF-8 locale
/// a terminal on either side is spoken to in UTF-8; pipes and files get the Shift-JIS bytes.
namespace purlin {

class Console {
 public:
  /// Connects to standard input and standard output.
  Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  TextUnit& output() { return output_; }
  bool input_is_terminal() const { return input_is_terminal_; }
  bool output_is_terminal() const { return output_is_terminal_; }

  /// Each read takes one answer line. A failure (a rejected field, end of file, a read error,
  /// an over-long terminal line) comes back as its status with OnFailure::return_status, and
  /// `value` keeps what it held; with OnFailure::end_program it ends the program with the report.
  io_status read_choice(OnFailure on_failure, std::int32_t& value);
  io_status read_real(OnFailure on_failure, float& value);
  io_status read_text(OnFailure on_failure, PurlinName& value);

  /// Ends the program, as for a refused write, when standard output is a pipe that nobody will
  /// ever read again: asked before each read, so that no answer is taken to a question nobody
  /// saw, and nothing typed for another program is eaten.
  void end_if_output_unread() const;
  /// What a read watches while it waits: standard output, unless it is a terminal (-1).
  int output_watch() const { return output_is_terminal_ ? -1 : STDOUT_FILENO; }

  /// The next line through the input unit, at most `capacity` bytes of it into `answer`; the
  /// rest of the line is skipped. Returns the bytes taken, or nothing when more than blanks and
  /// tabs stood past `capacity`. A failure ends the program (there is no error branch).
  std::optional<std::size_t> read_answer_line(char* answer, std::size_t capacity);

 private:
  TextUnit& input() { return split_input_ != nullptr ? *split_input_ : output_; }
  bool shared() const { return split_input_ == nullptr; }
  template <typename T>
  io_status read_field(OnFailure on_failure, FieldResult<T> (*reader)(std::string_view),
                       T& value);
  io_status fail_read(io_status status, std::size_t consumed, OnFailure on_failure);

  bool input_is_terminal_;
  bool output_is_terminal_;
  bool utf8_locale_;
  std::unique_ptr<OutputDevice> screen_;
  std::unique_ptr<InputDevice> keyboard_;
  TextUnit output_;
  TextUnit input_when_split_;
  TextUnit* split_input_;
};

}  // namespace purlin
