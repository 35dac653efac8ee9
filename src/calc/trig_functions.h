#pragma once

#include "calc/extended_arithmetic.h"

/// tan, atan and cos in extended precision, angles in radians. Each classifies its argument
/// first: a NaN is a DOMAIN error; for tan and cos an infinity or a magnitude above 2^31 is a
/// TLOSS error (total loss of significance); zeros and subnormals give the argument itself
/// (cos: exactly 1); between 2^27 and 2^31 the value is computed without a report. An infinite
/// tangent is an OVERFLOW error. Each error ends the program with its report, status 1.
namespace purlin {

extended checked_tan(extended x);
extended checked_atan(extended x);
extended checked_cos(extended x);

}  // namespace purlin
