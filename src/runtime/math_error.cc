#include "runtime/math_error.h"

#include <string>

#include "runtime/exit_status.h"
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

}  // namespace

void report_float_exception(FloatException kind) {
  int digits = static_cast<int>(kind);
  std::string report(error_banner);
  report += "M61";
  report += char('0' + digits / 10);
  report += char('0' + digits % 10);
  report += ": MATH\r\n- floating-point error: ";
  report += exception_text(kind);
  report += "\r\n";
  write_to_standard_error(report);
  terminate_program(128 + digits, true);
}

void report_math_error(MathFunction function, MathErrorType type) {
  if (type == MathErrorType::underflow || type == MathErrorType::ploss) return;
  std::string report(error_banner);
  report += "M620";
  report += char('0' + static_cast<int>(type));
  report += ": MATH\r\n- ";
  report += function_name(function);
  report += error_type_text(type);
  write_to_standard_error(report);
  terminate_program(exit_math_function_error, true);
}

}  // namespace purlin
