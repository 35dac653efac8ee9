#pragma once

#include <string_view>

/// The one road out of the normal flow: the end of the process, with the units closed or not.
namespace purlin {

/// The record layer registers how its connected units are closed (printer first, console last).
using CloseUnitsFn = void (*)();
void set_close_units(CloseUnitsFn close_units);

/// Ends the process with `status`; when `close_units` is true every connected unit is closed
/// first, which writes the line ends they still owe.
[[noreturn]] void terminate_program(int status, bool close_units);

/// The start of every failure report on standard error.
inline constexpr std::string_view error_banner = "\r\nrun-time error ";

/// Writes bytes to standard error as they stand; failures there are not examined.
void write_to_standard_error(std::string_view bytes);

}  // namespace purlin
