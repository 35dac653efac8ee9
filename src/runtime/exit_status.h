#pragma once

/// The exit statuses with which the program ends.
namespace purlin {

enum ExitStatus : int {
  exit_normal_end = 0,
  exit_io_failure = 1,
  exit_invalid_operation = 129,
  exit_divide_by_zero = 131,
  exit_overflow = 132,
};

}  // namespace purlin
