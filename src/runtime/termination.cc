#include "runtime/termination.h"

#include <unistd.h>

#include <cstdlib>

#include "runtime/fd_write.h"

namespace purlin {
namespace {

CloseUnitsFn registered_close_units = nullptr;

}  // namespace

#ifdef PURLIN_COVERAGE
// A coverage build keeps its counters until the process exits normally, which this program
// never does: they are written out before every end.
extern "C" void __gcov_dump(void);
#endif

void set_close_units(CloseUnitsFn close_units) { registered_close_units = close_units; }

void terminate_program(int status) {
  if (registered_close_units != nullptr) {
    CloseUnitsFn close = registered_close_units;
    registered_close_units = nullptr;  // a failure while closing must not close twice
    close();
  }
#ifdef PURLIN_COVERAGE
  __gcov_dump();
#endif
  std::_Exit(status);
}

void end_forked_process(int status) {
#ifdef PURLIN_COVERAGE
  __gcov_dump();
#endif
  std::_Exit(status);
}

void end_with_report(std::string_view report, int status) {
  write_to_standard_error(report);
  terminate_program(status);
}

void write_to_standard_error(std::string_view bytes) { write_unexamined(STDERR_FILENO, bytes); }

}  // namespace purlin
