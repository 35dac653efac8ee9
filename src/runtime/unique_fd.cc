/*
 * Moving and closing both go through release(), which leaves -1 behind, so one object at a time
 * owns a descriptor.
 */
#include "runtime/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace purlin {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() { close(); }

int UniqueFd::close() {
  if (fd_ < 0) return 0;
  // Emptied before the close, so the destructor cannot repeat a failed one.
  const int closed = ::close(release());
  return closed == 0 ? 0 : errno;
}

int open_pipe(Pipe& pipe) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return errno;
  pipe.read_end = UniqueFd(ends[0]);
  pipe.write_end = UniqueFd(ends[1]);
  return 0;
}

}  // namespace purlin
