#include "runtime/termination.h"

#include <unistd.h>

#include <cstdlib>

#include "runtime/fd_write.h"

namespace purlin {
namespace {

CloseUnitsFn registered_close_units = nullptr;

}  // namespace

void set_close_units(CloseUnitsFn close_units) { registered_close_units = close_units; }

void terminate_program(int status, bool close_units) {
  if (close_units && registered_close_units != nullptr) {
    CloseUnitsFn close = registered_close_units;
    registered_close_units = nullptr;  // a failure while closing must not close twice
    close();
  }
  std::_Exit(status);
}

void write_to_standard_error(std::string_view bytes) { write_unexamined(STDERR_FILENO, bytes); }

}  // namespace purlin
