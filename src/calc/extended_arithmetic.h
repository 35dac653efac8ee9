#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/math_error.h"

/// The numeric environment of the load calculation. Every stored real is a `float`; every
/// intermediate is an `extended`, the x87 80-bit format, rounded once per operation to its
/// 64-bit significand, to nearest. Invalid operation, division by zero and overflow end the
/// program with their reports; underflow, denormal operands and inexact results never do.
/// The conditions are found by explicit checks at each operation that can raise them, so the
/// hardware's own exception masks stay as the system set them. The checked operations are
/// defined here, so that the calculation's code keeps its values in the x87 registers.
namespace purlin {

using extended = long double;

#ifdef __FAST_MATH__
#error "the load calculation must not be built with -ffast-math: it reorders and fuses operations"
#endif

static_assert(std::numeric_limits<extended>::digits == 64 && LDBL_MAX_EXP == 16384,
              "long double must be the x87 extended format with a 64-bit significand");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24,
              "float must be IEEE 754 single precision");

/// Rounds to single precision, to nearest, ties to even. Below 2^-126 the result is a
/// subnormal or zero without a report; from 2^128 - 2^103 up (the largest single plus half an
/// ulp) the program ends with the overflow report. Examples: 1E-40 -> a subnormal; 4E38 ->
/// "overflow", status 132.
inline float round_to_single(extended value) {
  // A volatile store makes the rounding happen here, once, and never be kept in a register.
  if (std::isnan(value)) report_float_exception(FloatException::invalid_operation);
  volatile float stored = static_cast<float>(value);
  float result = stored;
  if (std::isinf(result)) report_float_exception(FloatException::overflow);
  return result;
}

/// Converts toward zero to a 64-bit integer. A load is never cut to fewer bits: a wrapped load
/// would look plausible where the true one is far too large. Examples: 59.99999 -> 59,
/// -0.75 -> 0, 2147483648 -> 2147483648, 3000000000 -> 3000000000. A value outside
/// -2^63 .. 2^63-1, an infinity or a NaN ends the program with "invalid", status 129.
inline std::int64_t truncate_to_int64(extended value) {
  constexpr extended two_to_63 = 9223372036854775808.0L;
  if (!(value > -two_to_63 || value == -two_to_63) || !(value < two_to_63))
    report_float_exception(FloatException::invalid_operation);
  return static_cast<std::int64_t>(value);  // toward zero
}

/// `dividend / divisor` in extended precision; a zero divisor ends the program with
/// "divide by 0" (status 131), or with "invalid" when the dividend is zero or a NaN too.
inline extended divide(extended dividend, extended divisor) {
  if (divisor == 0) {
    if (dividend == 0 || std::isnan(dividend))
      report_float_exception(FloatException::invalid_operation);
    report_float_exception(FloatException::divide_by_zero);
  }
  return dividend / divisor;
}

}  // namespace purlin
