#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "record/device.h"
#include "record/text_unit.h"

/// The reading half of a unit: answer lines taken from an input device through a 132-byte
/// buffer of their own, for the field readers.
namespace purlin {

inline constexpr std::size_t no_column = static_cast<std::size_t>(-1);

/// How the search for the next input line ended.
enum class LineStatus { ok, end_of_file, read_error, too_long };

/// Answer lines from one device. A line is the bytes before its first CR or LF, as far as the
/// buffer holds them; a longer line from a file or a pipe goes on in the next read. The input
/// has its own buffer, so that a read delivering more than one line can never be overwritten by
/// a record composed in between.
class LineReader {
 public:
  LineReader(InputDevice& input, std::string_view unit_name) : input_(input), unit_name_(unit_name) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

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

 private:
  ReadResult read_more();
  bool end_last_line();
  LineStatus read_has_failed();
  LineStatus input_has_ended(bool for_good);
  bool holds_line_end() const;

  InputDevice& input_;
  std::string_view unit_name_;
  std::array<char, record_byte_capacity> buffer_{};
  std::size_t start_ = 0;  // read position of the current line
  std::size_t length_ = 0;
  bool input_ended_ = false;  // the last read found the input ended for good
  bool last_read_failed_ = false;
};

}  // namespace purlin
