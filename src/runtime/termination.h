#pragma once

#include <string_view>

/// The one road out of the normal flow: the end of the process, its units closed.
namespace purlin {

/// The record layer registers how its connected units are closed (printer first, console last).
using CloseUnitsFn = void (*)();
void set_close_units(CloseUnitsFn close_units);

/// Ends the process with `status`, every connected unit closed first, which writes the line
/// ends they still owe.
[[noreturn]] void terminate_program(int status);

/// Ends a process the program forked, without closing the units it shares with its parent.
[[noreturn]] void end_forked_process(int status);

/// Writes a failure report to standard error, then ends the process as terminate_program does.
[[noreturn]] void end_with_report(std::string_view report, int status);

/// The start of every failure report on standard error.
inline constexpr std::string_view error_banner = "\r\nrun-time error ";

/// Writes bytes to standard error as they stand; failures there are not examined.
void write_to_standard_error(std::string_view bytes);

}  // namespace purlin
