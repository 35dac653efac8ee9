#pragma once

namespace purlin {

/// Rounding to nearest and the full 64-bit significand for every extended operation, for the
/// whole run.
void establish_numeric_environment();

}  // namespace purlin
