#include "console/console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "console/utf8_terminal.h"

namespace purlin {
namespace {

constexpr std::string_view console_name = "CON";

io_status status_of(LineStatus line) {
  switch (line) {
    case LineStatus::ok: return io_ok;
    case LineStatus::end_of_file: return io_end_of_file;
    case LineStatus::read_error: return io_read_failed;
    case LineStatus::too_long: return io_line_too_long;
  }
  return io_read_failed;
}

std::unique_ptr<OutputDevice> screen_device(bool terminal, bool utf8) {
  if (terminal && utf8) return std::make_unique<Utf8TerminalOutput>(STDOUT_FILENO);
  return std::make_unique<FdOutput>(STDOUT_FILENO);
}

std::unique_ptr<InputDevice> keyboard_device(bool terminal, bool utf8, int watched_output) {
  if (terminal && utf8) return std::make_unique<Utf8TerminalInput>(STDIN_FILENO, watched_output);
  return std::make_unique<FdInput>(STDIN_FILENO, terminal, watched_output);
}

}  // namespace

Console::Console()
    : input_is_terminal_(::isatty(STDIN_FILENO) == 1),
      output_is_terminal_(::isatty(STDOUT_FILENO) == 1),
      utf8_locale_(locale_is_utf8()),
      screen_(screen_device(output_is_terminal_, utf8_locale_)),
      keyboard_(keyboard_device(input_is_terminal_, utf8_locale_, output_watch())),
      output_(screen_.get(), keyboard_.get(), console_name),
      input_when_split_(nullptr, keyboard_.get(), console_name),
      split_input_(input_is_terminal_ && output_is_terminal_ ? nullptr : &input_when_split_) {}

io_status Console::read_choice(OnFailure on_failure, std::int32_t& value) {
  return read_field(on_failure, &read_choice_field, value);
}

io_status Console::read_real(OnFailure on_failure, float& value) {
  return read_field(on_failure, &read_real_field, value);
}

io_status Console::read_text(OnFailure on_failure, PurlinName& value) {
  return read_field(on_failure, &read_text_field, value);
}

template <typename T>
io_status Console::read_field(OnFailure on_failure, FieldResult<T> (*reader)(std::string_view),
                              T& value) {
  end_if_output_unread();
  TextUnit& in = input();
  if (shared()) in.finish_line_before_read();
  LineStatus line = in.begin_line();
  if (line != LineStatus::ok) return fail_read(status_of(line), 0, on_failure);
  FieldResult<T> field = reader(in.line_prefix());
  if (!field.ok())
    return fail_read(static_cast<io_status>(field.failure), field.consumed, on_failure);
  in.skip_line();
  if (shared()) in.note_read_completed();
  value = field.value;
  return io_ok;
}

void Console::end_if_output_unread() const {
  if (output_watch() < 0) return;
  pollfd screen{output_watch(), POLLOUT, 0};
  if (::poll(&screen, 1, 0) == 1 && (screen.revents & POLLERR) != 0)
    report_io_failure(io_write_refused, IoStatementKind::write, console_name);
}

io_status Console::fail_read(io_status status, std::size_t consumed, OnFailure on_failure) {
  // The shared console starts the next question on a fresh line; the split console reads on
  // from just after the failed field, as input scripts for this program expect.
  if (shared()) {
    input().drop_input();
  } else {
    input().consume(consumed);
  }
  return raise_io_error(status, IoStatementKind::read, console_name, on_failure);
}

std::optional<std::size_t> Console::read_answer_line(char* answer, std::size_t capacity) {
  end_if_output_unread();
  TextUnit& in = input();
  LineStatus line = in.begin_line();
  if (line != LineStatus::ok) fail_read(status_of(line), 0, OnFailure::end_program);
  std::string_view text = in.line_prefix();
  std::size_t length = std::min(text.size(), capacity);
  std::memcpy(answer, text.data(), length);
  if (in.skip_line(capacity)) return std::nullopt;
  return length;
}

}  // namespace purlin
