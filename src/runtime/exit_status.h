#pragma once

/// The exit statuses with which the program ends.
namespace purlin {

enum ExitStatus : int {
  exit_normal_end = 0,
  exit_io_failure = 1,
  exit_does_not_hold = 1,  // a command's answer is no: a check that fails, no section that carries the load
  exit_usage_error = 2,  // a command line the program cannot take
  exit_invalid_operation = 129,
  exit_divide_by_zero = 131,
  exit_overflow = 132,
};

}  // namespace purlin
