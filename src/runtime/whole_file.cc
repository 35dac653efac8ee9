#include "runtime/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runtime/fd_write.h"
#include "runtime/printable.h"
#include "runtime/signals.h"

namespace purlin {
namespace {

constexpr int most_links = 40;  // as the system follows them

Failure cannot_write(const std::string& path, const std::string& why) {
  return {"cannot write " + printable(path) + ": " + why};
}

Failure cannot_write(const std::string& path, int error) { return cannot_write(path, std::strerror(error)); }

/// The mode a new file gets: what the user's umask allows of read and write for all.
mode_t new_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

/// Where a name finally leads, and whether the way there is a file descriptor's name.
struct Target {
  std::string path;       // the last name of the chain of links
  bool descriptor = false;  // through /proc or /dev/fd: a descriptor's own file, written straight
};

Target target_of(const std::string& path) {
  Target target{path};
  for (int hop = 0; hop < most_links; ++hop) {
    // A descriptor's name is no link to follow: what it reads back ("pipe:[N]") is no path.
    if (target.path.starts_with("/proc/") || target.path.starts_with("/dev/fd/")) {
      target.descriptor = true;
      return target;
    }
    struct stat link;
    if (::lstat(target.path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return target;
    std::array<char, 4096> to{};
    const ssize_t length = ::readlink(target.path.c_str(), to.data(), to.size() - 1);
    if (length <= 0) return target;
    const std::string next(to.data(), static_cast<std::size_t>(length));
    target.path = next.starts_with('/') ? next : folder_of(target.path) + "/" + next;
  }
  return target;
}

/// Writes into what is there: a device, a FIFO, a descriptor's file.
Outcome<Done> write_straight(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return cannot_write(path, errno);
  int error = write_fully(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return cannot_write(path, error);
  return Done{};
}

/// The bytes into the open file `fd`, its mode and owner as `old` says (or a new file's), synced
/// and closed; the errno of the first failure, or 0.
int fill(int fd, std::string_view bytes, const struct stat* old) {
  int error = write_fully(fd, bytes);
  if (error == 0 && ::fchmod(fd, old != nullptr ? old->st_mode & 07777 : new_file_mode()) != 0) error = errno;
  if (error == 0 && old != nullptr && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
    // Only root may give the file back to another owner: it stays the writer's, as a file the
    // shell makes anew.
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

Outcome<Done> write_beside(const std::string& given, const std::string& path, std::string_view bytes,
                           const struct stat* old) {
  const std::string folder = folder_of(path);
  std::string partial = folder + "/.purlin-XXXXXX";
  const int fd = ::mkostemp(partial.data(), O_CLOEXEC);
  if (fd < 0)
    return cannot_write(given, "the folder " + printable(folder) + " cannot take a new file (" +
                                   std::strerror(errno) + ")");
  int error = 0;
  {
    RemovedOnSignal removed(partial);
    error = fill(fd, bytes, old);
    if (error == 0 && ::rename(partial.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(partial.c_str());
  }
  if (error != 0) return cannot_write(given, error);
  return Done{};
}

}  // namespace

Outcome<Done> write_whole_file(const std::string& path, std::string_view bytes) {
  const Target target = target_of(path);
  struct stat there;
  const bool exists = ::stat(target.path.c_str(), &there) == 0;
  if (exists && S_ISDIR(there.st_mode)) return cannot_write(path, "it is a folder");
  if (target.descriptor || (exists && !S_ISREG(there.st_mode))) return write_straight(target.path, bytes);
  return write_beside(path, target.path, bytes, exists ? &there : nullptr);
}

bool write_new_file(const std::string& path, std::string_view bytes, unsigned mode) {
  std::string partial = folder_of(path) + "/.purlin-XXXXXX";
  const int fd = ::mkostemp(partial.data(), O_CLOEXEC);
  if (fd < 0) return false;
  int error = 0;
  {
    RemovedOnSignal removed(partial);
    error = write_fully(fd, bytes);
    if (error == 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    // A link, not a rename: a name already taken is never replaced.
    if (error == 0 && ::link(partial.c_str(), path.c_str()) != 0) error = errno;
    ::unlink(partial.c_str());
  }
  if (error == 0) return true;
  errno = error;
  return false;
}

}  // namespace purlin
