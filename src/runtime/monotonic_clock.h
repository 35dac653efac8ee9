#pragma once

#include <time.h>

/// The one clock the program measures waits by.
namespace purlin {

/// Seconds on a clock that only goes forward.
inline double monotonic_seconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// The milliseconds from now until `deadline` (on that clock), 1 at least: a wait for poll or
/// the print system's library that ends there.
inline int milliseconds_until(double deadline) {
  const double left = (deadline - monotonic_seconds()) * 1000;
  return left < 1 ? 1 : static_cast<int>(left);
}

}  // namespace purlin
