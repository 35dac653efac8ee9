/*
 * Composes the numbered report of a floating-point exception in a fixed buffer and hands it to
 * end_with_report, which throws, so control never comes back to the caller.
 */
#include "runtime/math_error.h"

#include "runtime/exit_status.h"
#include "runtime/report_text.h"
#include "runtime/termination.h"

namespace purlin {
namespace {

std::string_view exception_text(FloatException kind) {
  switch (kind) {
    case FloatException::invalid_operation: return "invalid";
    case FloatException::divide_by_zero: return "divide by 0";
    case FloatException::overflow: return "overflow";
  }
  // Reached only by a value outside the enumerators, which then counts as an invalid operation.
  return "invalid";
}

ExitStatus exit_status_of(FloatException kind) {
  switch (kind) {
    case FloatException::invalid_operation: return exit_invalid_operation;
    case FloatException::divide_by_zero: return exit_divide_by_zero;
    case FloatException::overflow: return exit_overflow;
  }
  return exit_invalid_operation;
}

}  // namespace

void report_float_exception(FloatException kind) {
  int digits = static_cast<int>(kind);
  ReportText report;
  // The digits are made one by one, so the value must stay within 0 to 99: divide_by_zero, 3,
  // gives "M6103".
  report.add(error_banner).add("M61").add(char('0' + digits / 10)).add(char('0' + digits % 10));
  report.add(": MATH\r\n- floating-point error: ").add(exception_text(kind)).add("\r\n");
  end_with_report(report.text(), exit_status_of(kind));
}

}  // namespace purlin
