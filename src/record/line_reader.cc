#include "record/line_reader.h"

#include <cstring>

#include "runtime/io_error.h"

namespace purlin {

bool LineReader::holds_line_end() const {
  return std::memchr(buffer_.data() + start_, '\n', length_ - start_) != nullptr;
}

ReadResult LineReader::read_more() {
  ReadResult result = input_.read(buffer_.data() + length_, record_byte_capacity - length_);
  if (result.kind == ReadResult::Kind::bytes) length_ += result.count;
  return result;
}

LineStatus LineReader::begin_line() {
  if (start_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + start_, length_ - start_);
    length_ -= start_;
    start_ = 0;
  }
  while (!holds_line_end() && length_ < record_byte_capacity) {
    ReadResult read = read_more();
    switch (read.kind) {
      case ReadResult::Kind::bytes:
        last_read_failed_ = false;
        if (read.count > 0) input_ended_ = false;
        break;
      case ReadResult::Kind::end_of_input:
        last_read_failed_ = false;
        if (!end_last_line()) return input_has_ended(read.for_good);
        break;
      case ReadResult::Kind::too_long:
        drop_input();
        return LineStatus::too_long;
      case ReadResult::Kind::failed:
        return read_has_failed();
      case ReadResult::Kind::output_gone:
        report_io_failure(io_write_refused, IoStatementKind::write, unit_name_);
    }
  }
  std::string_view line = line_prefix();
  if (holds_line_end() && !line.empty() && line.back() == '\x1a') {
    skip_line();  // a Ctrl-Z line is end of file; it is used up so it cannot repeat
    return LineStatus::end_of_file;
  }
  return LineStatus::ok;
}

bool LineReader::end_last_line() {
  // The input ended inside a line. Ctrl-Z bytes at the very end mark the end of a file and are
  // dropped; what is left is a last line without its line end.
  while (length_ > 0 && buffer_[length_ - 1] == '\x1a') --length_;
  if (length_ == 0) return false;
  buffer_[length_++] = '\n';
  return true;
}

LineStatus LineReader::read_has_failed() {
  // The same failure twice running would repeat for ever: end the program.
  if (last_read_failed_) report_io_failure(io_read_failed, IoStatementKind::read, unit_name_);
  last_read_failed_ = true;
  return LineStatus::read_error;
}

LineStatus LineReader::input_has_ended(bool for_good) {
  // A file or pipe that has ended, or a terminal that has hung up, has ended for good: the
  // first end is answered like any other, the second ends the program. A user's Ctrl-D on a
  // live terminal is an end of file every time.
  if (for_good && input_ended_) report_io_failure(io_end_of_file, IoStatementKind::read, unit_name_);
  input_ended_ = for_good;
  return LineStatus::end_of_file;
}

std::string_view LineReader::line_prefix() const {
  std::size_t end = start_;
  while (end < length_ && buffer_[end] != '\r' && buffer_[end] != '\n') ++end;
  return {buffer_.data() + start_, end - start_};
}

void LineReader::consume(std::size_t count) { start_ += count; }

bool LineReader::skip_line(std::size_t text_from) {
  bool text_found = false;
  bool before_carriage_return = true;  // the line as the fields see it ends at its first CR
  for (std::size_t column = 0;;) {
    for (; start_ < length_; ++start_, ++column) {
      char c = buffer_[start_];
      if (c == '\n') {
        if (++start_ == length_) drop_input();
        return text_found;
      }
      if (c == '\r') before_carriage_return = false;
      if (before_carriage_return && column >= text_from && c != ' ' && c != '\t') text_found = true;
    }
    drop_input();  // a line longer than the buffer goes on in the next read
    ReadResult read = read_more();
    if (read.kind != ReadResult::Kind::bytes) return text_found;
  }
}

void LineReader::drop_input() {
  start_ = 0;
  length_ = 0;
}

}  // namespace purlin
