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
  return "invalid";
}

std::string_view function_name(MathFunction function) {
  switch (function) {
    case MathFunction::tan: return "tan";
    case MathFunction::cos: return "cos";
    case MathFunction::atan: return "atan";
  }
  return "tan";
}

std::string_view error_type_text(MathErrorType type) {
  switch (type) {
    case MathErrorType::domain: return ": DOMAIN error\r\n";
    case MathErrorType::sing: return ": SING error\r\n";
    case MathErrorType::overflow: return ": OVERFLOW error\r\n";
    case MathErrorType::tloss: return ": TLOSS error\r\n";
    case MathErrorType::underflow:
    case MathErrorType::ploss: break;
  }
  return {};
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
  report.add(error_banner).add("M61").add(char('0' + digits / 10)).add(char('0' + digits % 10));
  report.add(": MATH\r\n- floating-point error: ").add(exception_text(kind)).add("\r\n");
  end_with_report(report.text(), exit_status_of(kind));
}

void report_math_error(MathFunction function, MathErrorType type) {
  if (type == MathErrorType::underflow || type == MathErrorType::ploss) return;
  ReportText report;
  report.add(error_banner).add("M620").add(char('0' + static_cast<int>(type))).add(": MATH\r\n- ");
  report.add(function_name(function)).add(error_type_text(type));
  end_with_report(report.text(), exit_math_function_error);
}

}  // namespace purlin
