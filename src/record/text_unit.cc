#include "record/text_unit.h"

#include <algorithm>
#include <cstring>

#include "record/carriage_control.h"
#include "record/field_format.h"

namespace purlin {
namespace {

constexpr std::string_view line_end = record_line_end;

}  // namespace

TextUnit::TextUnit(OutputDevice* output, std::string_view unit_name)
    : output_(output), unit_name_(unit_name) {}

void TextUnit::write_record(const RecordLayout& layout, std::span<const FieldValue> values) {
  std::size_t next = 0;
  auto next_value = [&] { return next < values.size() ? values[next++] : FieldValue(0); };
  for (std::size_t r = 0; r < layout.record_count(); ++r) {
    const RecordShape& record = layout.record(r);
    std::string_view image = layout.image(record);
    begin_record();
    if (image.size() <= record_byte_capacity) {
      // The usual record: one copy of its image, then its fields edited in place.
      if (!image.empty()) std::memcpy(record_start(), image.data(), image.size());
      record_length_ = image.size();
      for (std::size_t i = 0; i < record.slot_count; ++i) {
        const FieldSlot& slot = layout.slot(record.first_slot + i);
        edit_field(slot, next_value(), record_start() + slot.column);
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

void TextUnit::write_text(char control, std::string_view text, bool prompt) {
  begin_record();
  if (text.size() < record_byte_capacity) {  // the usual record: it fits the buffer
    record_start()[0] = control;
    if (!text.empty()) std::memcpy(record_start() + 1, text.data(), text.size());
    record_length_ = 1 + text.size();
  } else {
    append({&control, 1});
    append(text);
  }
  end_record(prompt);
}

void TextUnit::write_record(const RecordLayout& layout, std::initializer_list<FieldValue> values) {
  write_record(layout, std::span<const FieldValue>(values.begin(), values.size()));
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
  if (bytes.size() <= record_byte_capacity - record_length_) {  // the usual case: it fits
    if (!bytes.empty()) std::memcpy(record_start() + record_length_, bytes.data(), bytes.size());
    record_length_ += bytes.size();
    return;
  }
  while (!bytes.empty()) {
    if (record_length_ == record_byte_capacity) {
      write_held_bytes();  // the record grows past the buffer: its first 132 bytes go now
      record_continued_ = true;
      record_length_ = 0;
    }
    std::size_t n = std::min(bytes.size(), record_byte_capacity - record_length_);
    std::memcpy(record_start() + record_length_, bytes.data(), n);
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
  char* held = record_start();
  if (record_continued_) {  // a later piece of an over-long record: as it stands
    write_out({held, record_length_}, record_length_ > 0);
    return;
  }
  if (record_length_ == 0) {  // a record with no bytes counts as a lone blank
    held[0] = ' ';
    record_length_ = 1;
  }
  if (line_open_) {  // the record goes on the prompt's line, its first byte as text
    write_out({held, record_length_}, true);
    return;
  }
  // The line-start bytes take the place of the carriage control, in the room in front of it.
  std::string_view line_start = line_start_bytes(held[0], line_end_pending_);
  static_assert(line_start_bytes(control_new_page, true).size() <= line_start_room + 1);
  char* start = held + 1 - line_start.size();
  std::memcpy(start, line_start.data(), line_start.size());
  write_out({start, line_start.size() + record_length_ - 1}, record_length_ > 1);
}

void TextUnit::write_out(std::string_view bytes, bool examined) {
  if (output_ == nullptr) return;
  WriteOutcome outcome = output_->write(bytes);
  // Only a record with a body is examined; any other failure loses the bytes and the program
  // goes on.
  if (!examined) return;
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

}  // namespace purlin
