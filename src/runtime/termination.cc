#include "runtime/termination.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

void write_unexamined(int fd, std::string_view bytes) {
  while (fd >= 0 && !bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wait_for{fd, POLLOUT, 0};
      ::poll(&wait_for, 1, -1);
      continue;
    }
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void write_to_standard_error(std::string_view bytes) { write_unexamined(STDERR_FILENO, bytes); }


}  // namespace purlin
