#include "record/text_unit.h"

#include <algorithm>
#include <cstring>

#include "record/field_format.h"

namespace purlin {
namespace {

constexpr std::string_view line_end = "\r\n";
constexpr std::size_t line_start_capacity = 6;  // the longest line start, a new page

/// The bytes that start a line for carriage control `c`.
std::string_view line_start_bytes(char c, bool line_end_pending) {
  switch (c) {
    case '1': return "\r\n\f\b \r";
    case '0': return line_end_pending ? "\r\n\r\n" : "\r\n";
    case '+': return "\r";
    default: return line_end_pending ? "\r\n" : "";
  }
}

}  // namespace

TextUnit::TextUnit(OutputDevice* output, InputDevice* input, std::string_view unit_name)
    : output_(output), input_(input), unit_name_(unit_name) {}

// ---- output ---------------------------------------------------------------------------

void TextUnit::write_record(const RecordLayout& layout, std::initializer_list<FieldValue> values) {
  const FieldValue* value = values.begin();
  auto next_value = [&] { return value != values.end() ? *value++ : FieldValue(0); };
  for (std::size_t r = 0; r < layout.record_count(); ++r) {
    const RecordShape& record = layout.record(r);
    std::string_view image = layout.image(record);
    begin_record();
    if (image.size() <= record_capacity) {
      // The usual record: one copy of its image, then its fields edited in place.
      if (!image.empty()) std::memcpy(record_buffer_.data(), image.data(), image.size());
      record_length_ = image.size();
      for (std::size_t i = 0; i < record.slot_count; ++i) {
        const FieldSlot& slot = layout.slot(record.first_slot + i);
        edit_field(slot, next_value(), record_buffer_.data() + slot.column);
      }
    } else {
      // A record longer than the buffer is composed piece by piece as it goes out.
      std::size_t done = 0;
      for (std::size_t i = 0; i < record.slot_count; ++i) {
        const FieldSlot& slot = layout.slot(record.first_slot + i);
        append(image.substr(done, slot.column - done));
        char edited[RecordLayout::image_capacity];
        edit_field(slot, next_value(), edited);
        append({edited, slot.width});
        done = slot.column + slot.width;
      }
      append(image.substr(done));
    }
    end_record(layout.is_prompt() && r + 1 == layout.record_count());
  }
}

void TextUnit::edit_field(const FieldSlot& slot, const FieldValue& value, char* out) {
  switch (slot.kind) {
    case LayoutItem::Kind::real_field: format_real(value.real, slot.width, slot.decimals, out); break;
    case LayoutItem::Kind::integer_field: format_integer(value.integer, slot.width, out); break;
    default: format_text(value.text, slot.width, out);
  }
}

void TextUnit::begin_record() {
  record_length_ = 0;
  record_continued_ = false;
}

void TextUnit::write_plain(std::initializer_list<std::string_view> items) {
  begin_record();
  append(" ");
  std::size_t room = plain_record_room;
  for (std::string_view item : items) {
    // An item that fills the room exactly still ends the record: the rest, perhaps nothing,
    // goes into a new record.
    while (item.size() >= room) {
      append(item.substr(0, room));
      item.remove_prefix(room);
      end_record(false);
      begin_record();
      append(" ");
      room = plain_record_room;
    }
    append(item);
    room -= item.size();
  }
  end_record(false);
}

void TextUnit::append(std::string_view bytes) {
  if (bytes.size() <= record_capacity - record_length_) {  // the usual case: it fits
    if (!bytes.empty()) std::memcpy(record_buffer_.data() + record_length_, bytes.data(), bytes.size());
    record_length_ += bytes.size();
    return;
  }
  while (!bytes.empty()) {
    if (record_length_ == record_capacity) {
      write_held_bytes();  // the record grows past the buffer: its first 132 bytes go now
      record_continued_ = true;
      record_length_ = 0;
    }
    std::size_t n = std::min(bytes.size(), record_capacity - record_length_);
    std::memcpy(record_buffer_.data() + record_length_, bytes.data(), n);
    record_length_ += n;
    bytes.remove_prefix(n);
  }
}

void TextUnit::end_record(bool prompt) {
  write_held_bytes();
  line_end_pending_ = true;
  line_open_ = prompt;
}

void TextUnit::write_held_bytes() {
  std::string_view held(record_buffer_.data(), record_length_);
  if (record_continued_) {
    write_out({}, held);
    return;
  }
  if (held.empty()) held = " ";  // a record with no bytes counts as a lone blank
  if (line_open_) {
    write_out({}, held);  // the record goes on the prompt's line, its first byte as text
  } else {
    write_out(line_start_bytes(held[0], line_end_pending_), held.substr(1));
  }
}

void TextUnit::write_out(std::string_view line_start, std::string_view body) {
  if (output_ == nullptr) return;
  // One write a record: the line-start bytes are put in front of the body.
  char staged[line_start_capacity + record_capacity];
  // (An empty view may have no storage at all, so nothing is copied from one.)
  if (!line_start.empty()) std::memcpy(staged, line_start.data(), line_start.size());
  if (!body.empty()) std::memcpy(staged + line_start.size(), body.data(), body.size());
  WriteOutcome outcome = output_->write({staged, line_start.size() + body.size()});
  // Only the body is examined; any other failure loses the bytes and the program goes on.
  if (body.empty()) return;
  if (outcome == WriteOutcome::no_space)
    report_io_failure(io_no_space, IoStatementKind::write, unit_name_);
  if (outcome == WriteOutcome::refused)
    report_io_failure(io_write_refused, IoStatementKind::write, unit_name_);
}

void TextUnit::write_line_end() {
  if (output_ != nullptr) (void)output_->write(line_end);  // not examined
}

void TextUnit::finish_line() {
  if (!line_end_pending_) return;
  write_line_end();
  line_end_pending_ = false;
}

void TextUnit::write_pending_line_end() {
  if (line_end_pending_) write_line_end();
}

void TextUnit::finish_line_before_read() {
  if (line_end_pending_ && !line_open_) write_line_end();
  line_open_ = false;
}

// ---- input ----------------------------------------------------------------------------

bool TextUnit::holds_line_end() const {
  return std::memchr(input_buffer_.data() + input_start_, '\n', input_length_ - input_start_) !=
         nullptr;
}

long TextUnit::read_chunk() {
  if (!input_->delivers_lines()) return read_stream_chunk();
  std::size_t requested = record_capacity - input_length_;
  long n = input_->read(input_buffer_.data() + input_length_, requested);
  if (n <= 0) return n;
  // A keyboard read is one typed line: trailing Ctrl-Z and NUL bytes are dropped, and a chunk
  // shorter than asked for is a complete line even without its line end.
  std::size_t end = input_length_ + static_cast<std::size_t>(n);
  while (end > input_length_ && (input_buffer_[end - 1] == '\x1a' || input_buffer_[end - 1] == '\0'))
    --end;
  if (static_cast<std::size_t>(n) < requested &&
      (end == input_length_ || input_buffer_[end - 1] != '\n'))
    input_buffer_[end++] = '\n';
  input_length_ = end;
  return n;
}

long TextUnit::read_stream_chunk() {
  // A file or a pipe is one stream of bytes, however its reads split it: nothing is decided by
  // where a read ended. NUL bytes carry nothing and are dropped wherever they stand; a run of
  // them too long to be padding is an end of the input at the point where it grew too long,
  // told by the read after the bytes before it, as the end of a file is.
  if (padding_ended_) {
    padding_ended_ = false;
    return 0;
  }
  char* chunk = input_buffer_.data() + input_length_;
  long n = next_stream_bytes(chunk, record_capacity - input_length_);
  if (n <= 0) return n;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    if (chunk[i] != '\0') {
      chunk[kept++] = chunk[i];
      nul_run_ = 0;
    } else if (++nul_run_ == nul_run_limit) {
      nul_run_ = 0;
      held_back_.insert(0, chunk + i + 1, static_cast<std::size_t>(n) - i - 1);  // after the end
      input_length_ += kept;
      if (kept == 0) return 0;
      padding_ended_ = true;
      return static_cast<long>(kept);
    }
  }
  input_length_ += kept;
  return n;
}

long TextUnit::next_stream_bytes(char* buffer, std::size_t capacity) {
  if (held_back_.empty()) return input_->read(buffer, capacity);
  std::size_t n = std::min(capacity, held_back_.size());
  held_back_.copy(buffer, n);
  held_back_.erase(0, n);
  return static_cast<long>(n);
}

LineStatus TextUnit::begin_line() {
  if (input_start_ > 0) {
    std::memmove(input_buffer_.data(), input_buffer_.data() + input_start_,
                 input_length_ - input_start_);
    input_length_ -= input_start_;
    input_start_ = 0;
  }
  while (!holds_line_end() && input_length_ < record_capacity) {
    std::size_t held = input_length_;
    long n = read_chunk();
    if (n == read_output_gone) report_io_failure(io_write_refused, IoStatementKind::write, unit_name_);
    if (n < 0) return read_has_failed();
    last_read_failed_ = false;
    if (n == 0 && !end_last_line()) return input_has_ended();
    if (input_length_ > held) input_ended_ = false;  // bytes that carry nothing revive nothing
  }
  if (!holds_line_end() && input_->delivers_lines()) {
    input_->discard_rest_of_line();
    drop_input();
    return LineStatus::too_long;
  }
  std::string_view line = line_prefix();
  if (holds_line_end() && !line.empty() && line.back() == '\x1a') {
    skip_line();  // a Ctrl-Z line is end of file; it is used up so it cannot repeat
    return LineStatus::end_of_file;
  }
  return LineStatus::ok;
}

bool TextUnit::end_last_line() {
  // The input ended inside a line. Ctrl-Z bytes at the very end mark the end of a file and are
  // dropped; what is left is a last line without its line end.
  while (input_length_ > 0 && input_buffer_[input_length_ - 1] == '\x1a') --input_length_;
  if (input_length_ == 0) return false;
  input_buffer_[input_length_++] = '\n';
  return true;
}

LineStatus TextUnit::read_has_failed() {
  // The same failure twice running would repeat for ever: end the program.
  if (last_read_failed_) report_io_failure(io_read_failed, IoStatementKind::read, unit_name_);
  last_read_failed_ = true;
  return LineStatus::read_error;
}

LineStatus TextUnit::input_has_ended() {
  // A file or pipe that has ended, or a terminal that has hung up, has ended for good: the
  // first end is answered like any other, the second ends the program. A user's Ctrl-D on a
  // live terminal is an end of file every time.
  bool ended_for_good = !input_->delivers_lines() || input_->hung_up();
  if (ended_for_good && input_ended_)
    report_io_failure(io_end_of_file, IoStatementKind::read, unit_name_);
  input_ended_ = ended_for_good;
  return LineStatus::end_of_file;
}

std::string_view TextUnit::line_prefix() const {
  std::size_t end = input_start_;
  while (end < input_length_ && input_buffer_[end] != '\r' && input_buffer_[end] != '\n') ++end;
  return {input_buffer_.data() + input_start_, end - input_start_};
}

void TextUnit::consume(std::size_t count) { input_start_ += count; }

bool TextUnit::skip_line(std::size_t text_from) {
  bool text_found = false;
  bool before_carriage_return = true;  // the line as the fields see it ends at its first CR
  for (std::size_t column = 0;;) {
    for (; input_start_ < input_length_; ++input_start_, ++column) {
      char c = input_buffer_[input_start_];
      if (c == '\n') {
        if (++input_start_ == input_length_) drop_input();
        return text_found;
      }
      if (c == '\r') before_carriage_return = false;
      if (before_carriage_return && column >= text_from && c != ' ' && c != '\t') text_found = true;
    }
    drop_input();  // a line longer than the buffer goes on in the next read
    if (read_chunk() <= 0) return text_found;
  }
}

void TextUnit::drop_input() {
  input_start_ = 0;
  input_length_ = 0;
}

}  // namespace purlin
