#include "console/console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "console/fd_device.h"
#include "console/utf8_terminal.h"

namespace purlin {
namespace {

constexpr std::string_view console_name = "CON";
constexpr std::size_t terminal_line_capacity = 4096;  // the most a terminal delivers as one line

io_status status_of(LineStatus line) {
  switch (line) {
    case LineStatus::ok: return io_ok;
    case LineStatus::end_of_file: return io_end_of_file;
    case LineStatus::read_error: return io_read_failed;
    case LineStatus::too_long: return io_line_too_long;
  }
  return io_read_failed;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

ConsoleDevices standard_console_devices() {
  const bool input_is_terminal = ::isatty(STDIN_FILENO) == 1;
  const bool output_is_terminal = ::isatty(STDOUT_FILENO) == 1;
  const bool utf8 = locale_is_utf8();
  ConsoleDevices devices;
  // A screen that is not a terminal may be a pipe: a read waits watching it for its reader.
  devices.watched_output = output_is_terminal ? -1 : STDOUT_FILENO;
  if (output_is_terminal && utf8) {
    devices.screen = std::make_unique<Utf8TerminalOutput>(STDOUT_FILENO);
  } else {
    devices.screen = std::make_unique<FdOutput>(STDOUT_FILENO);
  }
  if (input_is_terminal && utf8) {
    devices.keyboard = std::make_unique<Utf8TerminalInput>(STDIN_FILENO, devices.watched_output);
  } else if (input_is_terminal) {
    devices.keyboard = std::make_unique<KeyboardInput>(STDIN_FILENO, devices.watched_output);
  } else {
    devices.keyboard = std::make_unique<StreamInput>(STDIN_FILENO, devices.watched_output);
  }
  devices.shared = input_is_terminal && output_is_terminal;
  devices.screen_is_terminal = output_is_terminal;
  devices.typed_fd = input_is_terminal ? STDIN_FILENO : -1;
  return devices;
}

Console::Console(ConsoleDevices devices)
    : devices_(std::move(devices)),
      output_(devices_.screen.get(), console_name),
      input_(*devices_.keyboard, console_name) {}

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
  if (devices_.shared) output_.finish_line_before_read();
  io_status line = status_of(input_.begin_line());
  if (line != io_ok) return fail_read(line, 0, on_failure);
  FieldResult<T> field = reader(input_.line_prefix());
  if (!field.ok())
    return fail_read(static_cast<io_status>(field.failure), field.consumed, on_failure);
  input_.skip_line();
  if (devices_.shared) output_.note_read_completed();
  value = field.value;
  return io_ok;
}

void Console::end_if_output_unread() const {
  // Asked before each read, so that no answer is taken to a question nobody saw, and nothing
  // typed for another program is eaten; a read that waits watches for the same.
  if (devices_.watched_output < 0) return;
  pollfd screen{devices_.watched_output, POLLOUT, 0};
  if (::poll(&screen, 1, 0) == 1 && (screen.revents & POLLERR) != 0)
    report_io_failure(io_write_refused, IoStatementKind::write, console_name);
}

io_status Console::fail_read(io_status status, std::size_t consumed, OnFailure on_failure) {
  // The shared console starts the next question on a fresh line; the split console reads on
  // from just after the failed field, as input scripts for this program expect.
  if (devices_.shared) {
    input_.drop_input();
  } else {
    input_.consume(consumed);
  }
  return raise_io_error(status, IoStatementKind::read, console_name, on_failure);
}

std::optional<std::size_t> Console::read_command_line(char* answer, std::size_t capacity) {
  end_if_output_unread();
  if (devices_.typed_fd >= 0) return read_typed_command(answer, capacity);
  return read_command_through_unit(answer, capacity);
}

std::optional<std::size_t> Console::read_typed_command(char* answer, std::size_t capacity) {
  // Straight from the terminal, outside the input unit: the command goes to the interpreter
  // as typed, in the terminal's own character set.
  std::array<char, terminal_line_capacity> line;
  long n = read_once(devices_.typed_fd, line.data(), line.size(), devices_.watched_output);
  if (n == read_given_up) report_io_failure(io_write_refused, IoStatementKind::write, console_name);
  if (n <= 0) return 0;  // an empty or failed read is a blank answer
  auto length = static_cast<std::size_t>(n);
  if (line[length - 1] == '\n') {
    --length;
    if (length > 0 && line[length - 1] == '\r') --length;
  } else if (length == line.size()) {
    discard_rest_of_line(devices_.typed_fd);  // so it cannot become the next question's answer
    return std::nullopt;
  }
  while (length > capacity && is_blank(line[length - 1])) --length;
  if (length > capacity) return std::nullopt;
  std::copy_n(line.data(), length, answer);
  return length;
}

std::optional<std::size_t> Console::read_command_through_unit(char* answer, std::size_t capacity) {
  io_status line = status_of(input_.begin_line());
  if (line != io_ok) report_io_failure(line, IoStatementKind::read, console_name);
  std::string_view text = input_.line_prefix();
  std::size_t length = std::min(text.size(), capacity);
  std::memcpy(answer, text.data(), length);
  if (input_.skip_line(capacity)) return std::nullopt;
  return length;
}

void Console::write_unrecorded(std::string_view text) { (void)devices_.screen->write(text); }

}  // namespace purlin
