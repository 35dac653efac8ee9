#pragma once

/// Arithmetic failures: the unmasked floating-point exceptions and the errors of the
/// mathematical functions, each with its M-numbered report.
namespace purlin {

/// The unmasked floating-point exceptions; each value is the report number's last two digits.
enum class FloatException { invalid_operation = 1, divide_by_zero = 3, overflow = 4 };

/// Ends the program with "M61nn: MATH" and the exception's text; status 129, 131 or 132.
[[noreturn]] void report_float_exception(FloatException kind);

enum class MathFunction { tan, cos, atan };

/// Error types of the mathematical functions; each value is the report number's last digit.
enum class MathErrorType { domain = 1, sing = 2, overflow = 3, underflow = 4, tloss = 5, ploss = 6 };

/// Returns at once for underflow and partial loss (the function's result stands); otherwise
/// ends the program with "M620n: MATH", the function's name and the error's text, status 1.
void report_math_error(MathFunction function, MathErrorType type);

}  // namespace purlin
