#include "runtime/termination.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "runtime/fd_write.h"

namespace purlin {

#ifdef PURLIN_COVERAGE
// A coverage build keeps its counters until the process exits normally, which this program
// never does: they are written out before every end.
extern "C" void __gcov_dump(void);
#endif

namespace {

/// In a coverage build, the counters out to their files: the last thing before the end.
void write_coverage_counters() {
#ifdef PURLIN_COVERAGE
  __gcov_dump();
#endif
}

}  // namespace

void terminate_program(int status) { throw ProgramEnd{status}; }

void end_by_signal(int signal) { throw ProgramEnd{128 + signal, signal}; }

void end_with_report(std::string_view report, int status) {
  write_to_standard_error(report);
  terminate_program(status);
}

void exit_process(int status) { exit_process(ProgramEnd{status}); }

void exit_process(const ProgramEnd& end) {
  if (end.signal != 0) {
    write_coverage_counters();
    ::signal(end.signal, SIG_DFL);
    ::raise(end.signal);
  }
  write_coverage_counters();
  std::_Exit(end.status);
}

void write_to_standard_error(std::string_view bytes) { write_unexamined(STDERR_FILENO, bytes); }

}  // namespace purlin
