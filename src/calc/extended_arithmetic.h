#pragma once

#include <bit>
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
  // On x86-64 a float lives in an SSE register, so the conversion from the x87's extended
  // format is a store of the single (fstps), rounded once by the x87's rounding control, to
  // nearest. Its exponent then says both failures at once: all ones is an infinity (overflow)
  // or a NaN (invalid; a NaN stays a NaN through the store).
  const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
  if ((bits & 0x7F800000u) == 0x7F800000u)
    report_float_exception((bits & 0x007FFFFFu) != 0 ? FloatException::invalid_operation
                                                      : FloatException::overflow);
  return std::bit_cast<float>(bits);
}

/// Converts a single toward zero to a 64-bit integer: the same as truncate_to_int64 of the
/// single, without the x87. Examples: 59.99999 -> 59, -0.75 -> 0, 3E9 -> 3000000000; from 2^63
/// up, an infinity or a NaN ends the program with "invalid", status 129.
inline std::int64_t truncate_single_to_int64(float value) {
  if (!(value >= -0x1p63f && value < 0x1p63f)) report_float_exception(FloatException::invalid_operation);
  // cvttss2si, part of SSE and so of every x86-64, truncates toward zero whatever the rounding
  // control says: no control word is switched around it, as the x87's fistp needs.
  return static_cast<std::int64_t>(value);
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
