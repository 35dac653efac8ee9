/*
 * Loops over write() until no byte is left or an error other than EINTR or EAGAIN stops it.
 */
#include "runtime/fd_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace purlin {

static_assert(EWOULDBLOCK == EAGAIN, "a write that would block is said as EAGAIN");

int write_fully(int fd, std::string_view bytes) {
  if (fd < 0) return EBADF;
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return errno;
      // Waits without a time limit; poll's own result is ignored because the repeated write
      // reports any error.
      pollfd wait_for{fd, POLLOUT, 0};
      ::poll(&wait_for, 1, -1);
      continue;
    }
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));  // a short write goes on
  }
  return 0;
}

void write_unexamined(int fd, std::string_view bytes) { (void)write_fully(fd, bytes); }

}  // namespace purlin
