/*
 * Converts text between the program's encoding and a UTF-8 terminal. Output goes out in chunks
 * until one fails. Input is read and converted in one go, then handed out over as many reads as
 * the caller's capacity needs; the terminal is read again only once that buffer is used up.
 */
#include "textio/utf8_terminal.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string_view>

namespace purlin {

bool locale_is_utf8() {
  // A program starts in the C locale, so the environment's must be adopted before the codeset is
  // asked; this changes LC_CTYPE for the whole process.
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  std::string_view codeset = ::nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf8";
}

WriteOutcome Utf8TerminalOutput::write(std::string_view bytes) {
  WriteOutcome outcome = WriteOutcome::written;
  while (!bytes.empty() && outcome == WriteOutcome::written) {
    std::size_t take = 0;  // whole characters only: a double-byte one is never parted
    while (take < bytes.size() && take < chunk) take += character_length(bytes.substr(take));
    // The last character can carry take past chunk, so utf8_ needs room for the conversion of
    // slightly more than chunk bytes.
    outcome = terminal_.write({utf8_.data(), decoder_.convert(bytes.substr(0, take), utf8_.data())});
    bytes.remove_prefix(take);
  }
  return outcome;
}

long Utf8TerminalInput::read(char* buffer, std::size_t capacity) {
  if (converted_start_ == converted_length_) {
    long n = read_once(fd_, typed_.data(), typed_.size());
    if (n <= 0) return n;
    std::string_view typed(typed_.data(), static_cast<std::size_t>(n));
    typed_line_complete_ = typed.back() == '\n';
    converted_start_ = 0;
    converted_length_ = encoder_.convert(typed, converted_.data());
  }
  std::size_t n = std::min(capacity, converted_length_ - converted_start_);
  std::memcpy(buffer, converted_.data() + converted_start_, n);
  converted_start_ += n;
  return static_cast<long>(n);
}

void Utf8TerminalInput::discard_rest_of_line() {
  converted_start_ = converted_length_ = 0;
  // When the line end has already been read, discarding from the terminal would swallow the next
  // typed line.
  if (!typed_line_complete_) purlin::discard_rest_of_line(fd_);
  typed_line_complete_ = true;
}

bool Utf8TerminalInput::hung_up() const { return terminal_hung_up(fd_); }

}  // namespace purlin
