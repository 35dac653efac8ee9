/*
 * Turns a failed statement's status into a report and either hands the status back or ends the
 * program. raise_io_error() makes that choice; the ending path runs through report_io_failure(),
 * which has format_io_report() build the text and passes it to end_with_report() with the exit
 * status.
 */
#include "runtime/io_error.h"


#include "runtime/exit_status.h"
#include "runtime/termination.h"

namespace purlin {
namespace {

struct NumberedMessage {
  int number;
  std::string_view text;
};

constexpr NumberedMessage io_messages[] = {
    {io_invalid_integer, "the answer is not a whole number"},
    {io_invalid_real_point, "the answer has a second decimal point before any digit"},
    {io_invalid_real, "the answer is not a number"},
    {io_real_out_of_range, "the number is beyond the range of a single-precision real"},
    {io_repeated_base_mark, "the answer has a second base mark #"},
    {io_invalid_base, "the base before # is not 0 or 2 to 36"},
    {io_write_refused, "the device refused the record (access denied, or nobody reads it any more)"},
    {io_line_too_long, "the typed line is longer than 131 characters"},
    {io_no_space, "the device took no byte of the record (no space left)"},
    {io_read_failed, "the system could not read the input"},
    {io_end_of_file_number, "the input has ended"},
    {io_no_memory, "no memory for the unit"},
};

std::string_view statement_text(IoStatementKind kind) {
  switch (kind) {
    case IoStatementKind::close: return ": CLOSE(";
    case IoStatementKind::write: return ": WRITE(";
    case IoStatementKind::read: return ": READ(";
  }
  return ": READ(";
}

}  // namespace

std::string_view io_error_message(int number) {
  for (const NumberedMessage& m : io_messages)
    if (m.number == number) return m.text;
  return {};
}

ReportText format_io_report(io_status status, IoStatementKind kind, std::string_view unit_name) {
  // End of file arrives as -1, which has no digits to show, so it takes its report number before
  // the digits and the message are looked up.
  int number = status == io_end_of_file ? int{io_end_of_file_number} : int{status};
  // Each division moves one decimal digit to the units place and % 10 isolates it: 6421 gives 6,
  // 4, 2, 1, hence "F6421". Only the last four digits of a number would show.
  char digits[] = {'F', char('0' + number / 1000 % 10), char('0' + number / 100 % 10),
                   char('0' + number / 10 % 10), char('0' + number % 10)};
  std::string_view message = io_error_message(number);
  ReportText report;
  report.add(error_banner).add({digits, sizeof digits}).add(statement_text(kind)).add(unit_name);
  // A number without a message still gets its closing parenthesis, followed by an empty line in
  // place of the "- " line.
  report.add(message.empty() ? ")\r\n" : ")\r\n- ").add(message).add("\r\n");
  return report;
}

void report_io_failure(io_status status, IoStatementKind kind, std::string_view unit_name) {
  end_with_report(format_io_report(status, kind, unit_name).text(), exit_io_failure);
}

io_status raise_io_error(io_status status, IoStatementKind kind, std::string_view unit_name,
                         OnFailure on_failure) {
  // report_io_failure() does not return, so the status goes back only under
  // OnFailure::return_status.
  if (on_failure == OnFailure::end_program) report_io_failure(status, kind, unit_name);
  return status;
}

}  // namespace purlin
