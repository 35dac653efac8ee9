#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/io_error.h"
#include "record/device.h"
#include "record/layout.h"

/// The record layer: one connection to the console or the printer, its record buffer and the
/// line state that decides which bytes start each line.
namespace purlin {

inline constexpr std::size_t record_capacity = 132;
inline constexpr std::size_t plain_record_room = 79;
inline constexpr std::size_t no_column = static_cast<std::size_t>(-1);

/// How the search for the next input line ended.
enum class LineStatus { ok, end_of_file, read_error, too_long };

/// One connection to a device. Output is written in records whose first byte is a
/// carriage-control character; a record's line end is owed and written at the start of the
/// next record, when the unit is closed, or before the shared console reads. Input is taken a
/// line at a time through a 132-byte input buffer of the unit's own.
class TextUnit {
 public:
  /// A unit writing to `output` (null: nowhere) and reading from `input` (null: never).
  TextUnit(OutputDevice* output, InputDevice* input, std::string_view unit_name);
  TextUnit(const TextUnit&) = delete;
  TextUnit& operator=(const TextUnit&) = delete;

  /// Composes the records of `layout`, its fields edited from `values` in order, and writes
  /// each record as it ends.
  void write_record(const RecordLayout& layout, std::initializer_list<FieldValue> values = {});
  /// Writes one plain text record: a blank, then the items, 79 bytes of room to a record.
  void write_plain(std::initializer_list<std::string_view> items);
  /// Finishes the unit's line: writes the owed line end, if any (the console's close).
  void finish_line();
  /// Writes an owed line end but leaves it owed, so the next record starts a line anyway.
  void write_pending_line_end();

  /// Makes the next input line available from the start of the buffer, reading as needed.
  LineStatus begin_line();
  /// The current line's bytes before its line end, as far as the buffer holds them.
  std::string_view line_prefix() const;
  /// Drops `count` bytes from the front of the current line (a field that failed).
  void consume(std::size_t count);
  /// Discards the rest of the current line, its line end included. True when a byte other than
  /// a blank or a tab stood in the line at column `text_from` (0: the read position) or later.
  bool skip_line(std::size_t text_from = no_column);
  /// Empties the input buffer.
  void drop_input();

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
  void write_out(std::string_view line_start, std::string_view body);
  void write_line_end();
  long read_chunk();
  long read_stream_chunk();
  long next_stream_bytes(char* buffer, std::size_t capacity);
  bool end_last_line();
  LineStatus read_has_failed();
  LineStatus input_has_ended();
  bool holds_line_end() const;

  OutputDevice* output_;
  InputDevice* input_;
  std::string_view unit_name_;

  std::array<char, record_capacity> record_buffer_{};
  std::size_t record_length_ = 0;
  bool line_end_pending_ = false;  // a record was written whose line end is still owed
  bool line_open_ = false;         // the last record was a prompt; its line awaits the answer
  bool record_continued_ = false;  // an over-long record has already had pieces written

  // Input has a buffer of its own, so that a terminal read delivering more than one line can
  // never be overwritten by a record composed in between.
  std::array<char, record_capacity> input_buffer_{};
  std::size_t input_start_ = 0;  // read position of the current line
  std::size_t input_length_ = 0;
  bool input_ended_ = false;  // the last read found the input ended for good
  bool last_read_failed_ = false;
  std::size_t nul_run_ = 0;     // NUL bytes read in a row from a stream
  bool padding_ended_ = false;  // such a run grew too long: the next read is an end of input
  std::string held_back_;       // what a stream delivered after that end, read from first
  // More NUL bytes in a row than a terminal line holds are no answers but an endless padding
  // (a device of zeros, say): the input is taken as ended there.
  static constexpr std::size_t nul_run_limit = 4096;
};

}  // namespace purlin
