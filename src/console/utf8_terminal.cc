/*
 * Text is converted between code page 932 and UTF-8 on its way to and from a terminal. Output goes
 * out in chunks until one fails. Input converts one terminal read into a buffer that later reads
 * empty before the terminal is asked again.
 */
#include "console/utf8_terminal.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace purlin {

Utf8TerminalOutput::Utf8TerminalOutput(int fd) : terminal_(fd) {}

WriteOutcome Utf8TerminalOutput::write(std::string_view bytes) {
  WriteOutcome outcome = WriteOutcome::written;
  while (!bytes.empty() && outcome == WriteOutcome::written) {
    // The last character may overshoot the chunk by one byte: 255 single bytes and then a
    // double-byte character give 257, which is why `utf8_` has room for chunk + 1 bytes.
    std::size_t take = 0;  // whole characters only: a double-byte one is never parted
    while (take < bytes.size() && take < chunk) take += character_length(bytes.substr(take));
    outcome = terminal_.write({utf8_.data(), decoder_.convert(bytes.substr(0, take), utf8_.data())});
    bytes.remove_prefix(take);
  }
  return outcome;
}

ReadResult Utf8TerminalInput::read(char* buffer, std::size_t capacity) {
  if (converted_start_ == converted_length_) {
    long n = read_once(fd_, typed_.data(), typed_.size(), watched_output_);
    if (n <= 0) return keyboard_result_of(n, fd_);
    std::string_view typed(typed_.data(), static_cast<std::size_t>(n));
    typed_line_complete_ = typed.back() == '\n';
    converted_start_ = 0;
    converted_length_ = encoder_.convert(typed, converted_.data());
  }
  std::size_t n = std::min(capacity, converted_length_ - converted_start_);
  std::memcpy(buffer, converted_.data() + converted_start_, n);
  converted_start_ += n;
  ReadResult line = typed_line(buffer, n, capacity);
  // For a capacity of 132, a converted line of 200 bytes fills the buffer without a line end, and
  // the other 68 bytes are dropped.
  if (line.kind == ReadResult::Kind::too_long) discard_rest_of_line();
  return line;
}

void Utf8TerminalInput::discard_rest_of_line() {
  converted_start_ = converted_length_ = 0;
  // When the line end has already been read, another read would wait for the next typed line and
  // swallow it.
  if (!typed_line_complete_) purlin::discard_rest_of_line(fd_);
  typed_line_complete_ = true;
}

}  // namespace purlin
