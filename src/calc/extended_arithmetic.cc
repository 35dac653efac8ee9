#include "calc/extended_arithmetic.h"

#include <cfenv>
#include <cmath>

#include "calc/numeric_environment.h"
#include "runtime/math_error.h"

namespace purlin {

void establish_numeric_environment() {
  // The default environment: x87 extended precision, round to nearest, exceptions masked
  // (the conditions that end the program are checked where they can arise).
  std::fesetenv(FE_DFL_ENV);
}

float round_to_single(extended value) {
  // A volatile store makes the rounding happen here, once, and never be kept in a register.
  if (std::isnan(value)) report_float_exception(FloatException::invalid_operation);
  volatile float stored = static_cast<float>(value);
  float result = stored;
  if (std::isinf(result)) report_float_exception(FloatException::overflow);
  return result;
}

std::int32_t truncate_to_int32(float value) {
  constexpr float two_to_63 = 9223372036854775808.0f;
  if (!(value > -two_to_63 || value == -two_to_63) || !(value < two_to_63))
    report_float_exception(FloatException::invalid_operation);
  auto whole = static_cast<std::int64_t>(value);  // toward zero
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole)));
}

extended divide(extended dividend, extended divisor) {
  if (divisor == 0) {
    if (dividend == 0 || std::isnan(dividend))
      report_float_exception(FloatException::invalid_operation);
    report_float_exception(FloatException::divide_by_zero);
  }
  return dividend / divisor;
}

}  // namespace purlin
