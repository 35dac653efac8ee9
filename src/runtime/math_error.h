#pragma once

/// Arithmetic failures: the unmasked floating-point exceptions, each with its M-numbered report.
namespace purlin {

/// The unmasked floating-point exceptions; each value is the report number's last two digits.
enum class FloatException { invalid_operation = 1, divide_by_zero = 3, overflow = 4 };

/// Ends the program with "M61nn: MATH" and the exception's text; status 129, 131 or 132.
[[noreturn]] void report_float_exception(FloatException kind);

}  // namespace purlin
