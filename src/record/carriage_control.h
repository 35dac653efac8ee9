#pragma once

#include <string_view>

/// Carriage control, in one place: the first byte of every record, and the bytes it becomes on
/// the console and the printer, as a line printer acts on them.
namespace purlin {

/// The carriage-control characters a record begins with.
inline constexpr char control_new_line = ' ';
inline constexpr char control_empty_line_first = '0';
inline constexpr char control_new_page = '1';
inline constexpr char control_same_line = '+';

/// The bytes a line printer acts on: CR returns to the first column, LF feeds a line, BS steps
/// back a column, FF feeds to the top of a new sheet.
inline constexpr char carriage_return = '\r';
inline constexpr char line_feed = '\n';
inline constexpr char backspace = '\b';
inline constexpr char form_feed = '\f';

/// A record's line end, owed until the next record starts or the unit is closed.
inline constexpr std::string_view record_line_end = "\r\n";

/// The bytes that start a record of carriage control `c`, with or without a line end owed:
/// "1" -> CR LF FF BS blank CR (a new page), "0" -> an empty line first, "+" -> CR (the same
/// line), any other -> the owed line end.
constexpr std::string_view line_start_bytes(char c, bool line_end_pending) {
  switch (c) {
    case control_new_page: return "\r\n\f\b \r";
    case control_empty_line_first: return line_end_pending ? "\r\n\r\n" : "\r\n";
    case control_same_line: return "\r";
    default: return line_end_pending ? record_line_end : "";
  }
}

/// What carriage control alone leaves in a job: a printout made only of these bytes has nothing
/// to print.
inline constexpr std::string_view carriage_control_bytes = " \r\n\f\b";

}  // namespace purlin
