#pragma once

#include <string_view>

/// The one road out of the normal flow: the end of the program, reached from wherever a failure
/// that no caller handles is found. It unwinds to the program's entry, which closes the units
/// the run holds open (the printer first, the console last) and ends the process.
namespace purlin {

/// The end of the program on its way to the entry, with the exit status it ends with, or the
/// signal it ends by.
struct ProgramEnd {
  int status;
  int signal = 0;  // an ending signal raised again once the units are closed
};

/// Ends the program with `status`: throws ProgramEnd, which only the program's entry catches.
[[noreturn]] void terminate_program(int status);

/// Ends the program as `signal` would: its units are closed first, then the signal is raised
/// again with its default action (the status a shell shows is 128 + the signal's number).
[[noreturn]] void end_by_signal(int signal);

/// Writes a failure report to standard error, then ends the program as terminate_program does.
[[noreturn]] void end_with_report(std::string_view report, int status);

/// Ends the process at once with `status`, leaving the libraries' caches to the system: the
/// program's entry, once its units are closed, and every process the program forks.
[[noreturn]] void exit_process(int status);

/// Ends the process as `end` says: by its signal, or with its status.
[[noreturn]] void exit_process(const ProgramEnd& end);

/// The start of every failure report on standard error.
inline constexpr std::string_view error_banner = "\r\nrun-time error ";

/// Writes bytes to standard error as they stand; failures there are not examined.
void write_to_standard_error(std::string_view bytes);

}  // namespace purlin
