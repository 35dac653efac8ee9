#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>

#include "record/device.h"
#include "record/layout.h"
#include "runtime/io_error.h"

/// The record layer's writing half: one connection to the console or the printer, its record
/// buffer and the line state that decides which bytes start each line.
namespace purlin {

/// The bytes of one record a unit buffers, carriage control included (a longer record goes
/// out in pieces); a LineReader holds as many of a line.
inline constexpr std::size_t record_byte_capacity = 132;
inline constexpr std::size_t plain_record_room = 79;

/// One connection to a device, as the program writes to it: records whose first byte is a
/// carriage-control character. A record's line end is owed and written at the start of the
/// next record, when the unit is closed, or before the shared console reads. (What a unit
/// reads goes through its LineReader.)
class TextUnit {
 public:
  /// A unit writing to `output` (null: nowhere).
  TextUnit(OutputDevice* output, std::string_view unit_name);
  TextUnit(const TextUnit&) = delete;
  TextUnit& operator=(const TextUnit&) = delete;

  /// Composes the records of `layout`, its fields edited from `values` in order, and writes
  /// each record as it ends.
  void write_record(const RecordLayout& layout, std::span<const FieldValue> values);
  void write_record(const RecordLayout& layout, std::initializer_list<FieldValue> values = {});
  /// Writes one record without fields: carriage control `control`, then `text` as it stands;
  /// with `prompt`, its line is left open for an answer.
  void write_text(char control, std::string_view text, bool prompt = false);
  /// Writes one record of `image` (carriage control first, at most a record's capacity), which
  /// `edit` edits in place in the unit's buffer, given the record's first byte: one copy of the
  /// image, and the record written from where it stands.
  template <typename Edit>
  void write_composed(std::string_view image, Edit&& edit) {
    begin_record();
    std::memcpy(record_start(), image.data(), image.size());
    record_length_ = image.size();
    edit(record_start());
    end_record(false);
  }
  /// Writes one plain text record: a blank, then the items, 79 bytes of room to a record.
  void write_plain(std::initializer_list<std::string_view> items);
  /// Finishes the unit's line: writes the owed line end, if any (the console's close).
  void finish_line();
  /// Writes an owed line end but leaves it owed, so the next record starts a line anyway.
  void write_pending_line_end();

  /// The shared console before a read: the owed line end unless a prompt is open.
  void finish_line_before_read();
  /// The shared console after a read that completed: the typed line end ended the line.
  void note_read_completed() { line_end_pending_ = false; }

  bool line_end_pending() const { return line_end_pending_; }
  bool line_open() const { return line_open_; }

 private:
  void begin_record();
  static void edit_field(const FieldSlot& slot, const FieldValue& value, char* out);
  void append(std::string_view bytes);
  void end_record(bool prompt);
  void write_held_bytes();
  void write_out(std::string_view bytes, bool examined);
  void write_line_end();
  char* record_start() { return buffer_.data() + line_start_room; }

  OutputDevice* output_;
  std::string_view unit_name_;

  // The record is composed after room for the longest line-start bytes, which are put in front
  // of its body there, so that it goes out in one write without a second copy.
  static constexpr std::size_t line_start_room = 8;
  std::array<char, line_start_room + record_byte_capacity> buffer_{};
  std::size_t record_length_ = 0;
  bool line_end_pending_ = false;  // a record was written whose line end is still owed
  bool line_open_ = false;         // the last record was a prompt; its line awaits the answer
  bool record_continued_ = false;  // an over-long record has already had pieces written
};

}  // namespace purlin
