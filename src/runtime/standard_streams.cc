/*
 * Fills closed descriptors 0 to 2 with /dev/null and remembers a closed standard output, so that
 * later writes there report EBADF instead of vanishing.
 */
#include "runtime/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/fd_write.h"

namespace purlin {
namespace {

bool output_was_closed = false;

}  // namespace

void open_closed_standard_streams() {
  // Going upwards matters: with 0 and 2 closed, 0 is filled first, so the next open yields 2.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) output_was_closed = true;
    // The lowest free descriptor is the closed one.
    int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened != fd && opened >= 0) ::close(opened);
  }
}

bool standard_output_closed_at_start() { return output_was_closed; }

int write_standard_output(std::string_view bytes) {
  if (output_was_closed) return bytes.empty() ? 0 : EBADF;
  return write_fully(STDOUT_FILENO, bytes);
}

}  // namespace purlin
