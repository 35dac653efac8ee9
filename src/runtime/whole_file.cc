#include "runtime/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runtime/fd_write.h"

namespace purlin {
namespace {

Failure cannot_write(const std::string& path, int error) {
  return {"cannot write " + path + ": " + std::strerror(error)};
}

/// The mode a new file gets: what the user's umask allows of read and write for all.
mode_t new_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

Outcome<Done> write_whole_file(const std::string& path, std::string_view bytes) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string partial = folder + (folder.ends_with('/') ? "" : "/") + "." + name + ".XXXXXX";
  int fd = ::mkstemp(partial.data());
  if (fd < 0) return cannot_write(path, errno);
  int error = write_fully(fd, bytes);
  if (error == 0 && ::fchmod(fd, new_file_mode()) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(partial.c_str(), path.c_str()) != 0) error = errno;
  if (error == 0) return Done{};
  ::unlink(partial.c_str());
  return cannot_write(path, error);
}

}  // namespace purlin
