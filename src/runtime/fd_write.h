#pragma once

#include <string_view>

/// Writing to a file descriptor: every byte, through interrupted calls, short writes and a
/// non-blocking pipe that is full for the moment.
namespace purlin {

/// Writes all of `bytes` to `fd`; 0 when they were written, else the errno of the failure
/// that stopped it (the bytes left are lost).
int write_fully(int fd, std::string_view bytes);

/// Writes `bytes` to `fd` as they stand and examines nothing: failure reports, the line ends
/// written when a unit is closed, and the texts of the pause and the stop.
void write_unexamined(int fd, std::string_view bytes);

}  // namespace purlin
