#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/report_text.h"

/// Input/output failures: the status of a READ or WRITE, and the F-numbered report that ends the
/// program when no error branch takes the failure.
namespace purlin {

/// The result of a statement: 0 success, -1 end of file, otherwise the failure's number.
using io_status = std::int16_t;

inline constexpr io_status io_ok = 0;
inline constexpr io_status io_end_of_file = -1;

/// Failure numbers; the report shows them as "F" and four digits (end of file as 6501).
enum IoErrorNumber : io_status {
  io_invalid_integer = 6101,
  io_invalid_real_point = 6102,
  io_invalid_real = 6103,
  io_real_out_of_range = 6104,
  io_repeated_base_mark = 6302,
  io_invalid_base = 6303,
  io_write_refused = 6421,
  io_no_space = 6422,
  io_line_too_long = 6407,
  io_read_failed = 6500,
  io_end_of_file_number = 6501,
  io_no_memory = 6700,
};

/// The statement in progress, as the report names it.
enum class IoStatementKind { close, write, read };

/// Our one-line message for a failure number; empty for a number we have no text for.
std::string_view io_error_message(int number);

/// The report text, from the leading "\r\n" to the final "\r\n", for failure `status`
/// (end of file given as -1) of a statement of `kind` on `unit_name`.
ReportText format_io_report(io_status status, IoStatementKind kind, std::string_view unit_name);

/// What a failed statement does: give its status back to the caller, which answers it (the
/// statement has an error branch), or end the program with the report.
enum class OnFailure { return_status, end_program };

/// Takes a failure at the point where it happened. With OnFailure::return_status the status
/// comes back to the caller and nothing is written; with OnFailure::end_program the report is
/// written to standard error and the program ends with status 1, its units closed.
io_status raise_io_error(io_status status, IoStatementKind kind, std::string_view unit_name,
                         OnFailure on_failure);

[[noreturn]] void report_io_failure(io_status status, IoStatementKind kind,
                                    std::string_view unit_name);

}  // namespace purlin
