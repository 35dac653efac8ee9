/*
 * A checked call settles its argument in a fixed order: errors are reported first, zeros and
 * subnormals are answered without the library, and what remains goes to std::tan, std::atan or
 * std::cos.
 */
#include "calc/trig_functions.h"

#include <cmath>

#include "runtime/math_error.h"

namespace purlin {
namespace {

constexpr extended total_loss_limit = 2147483648.0L;  // 2^31

bool zero_or_subnormal(extended x) { return std::fpclassify(x) == FP_ZERO || std::fpclassify(x) == FP_SUBNORMAL; }

void check_periodic_argument(MathFunction function, extended x) {
  if (std::isnan(x)) report_math_error(function, MathErrorType::domain);
  // The comparison is strict, so a magnitude of exactly 2^31 is still computed.
  if (std::isinf(x) || std::fabs(x) > total_loss_limit)
    report_math_error(function, MathErrorType::tloss);
}

}  // namespace

extended checked_tan(extended x) {
  check_periodic_argument(MathFunction::tan, x);
  if (zero_or_subnormal(x)) return x;
  volatile extended result = std::tan(x);
  if (std::isinf(result)) report_math_error(MathFunction::tan, MathErrorType::overflow);
  return result;
}

extended checked_atan(extended x) {
  // No range check is needed here: an infinite argument has a finite arctangent, π/2 with its
  // sign.
  if (std::isnan(x)) report_math_error(MathFunction::atan, MathErrorType::domain);
  if (zero_or_subnormal(x)) return x;
  volatile extended result = std::atan(x);
  return result;
}

extended checked_cos(extended x) {
  check_periodic_argument(MathFunction::cos, x);
  if (zero_or_subnormal(x)) return 1.0L;
  volatile extended result = std::cos(x);
  return result;
}

}  // namespace purlin
