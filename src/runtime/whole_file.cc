#include "runtime/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "runtime/fd_write.h"
#include "runtime/printable.h"
#include "runtime/signals.h"
#include "runtime/unique_fd.h"

namespace purlin {
namespace {

constexpr int most_links = 40;  // as the system follows them

Failure cannot_write(const std::string& path, const std::string& why) {
  return {"cannot write " + (path.empty() ? std::string("''") : printable(path)) + ": " + why};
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
  bool too_many_links = false;  // a longer chain, or a loop: it leads nowhere, as the system says
};

Target target_of(const std::string& path) {
  Target target{path};
  for (int hop = 0;; ++hop) {
    // A descriptor's name is no link to follow: what it reads back ("pipe:[N]") is no path.
    if (target.path.starts_with("/proc/") || target.path.starts_with("/dev/fd/")) {
      target.descriptor = true;
      return target;
    }
    std::array<char, 4096> to{};
    const ssize_t length = ::readlink(target.path.c_str(), to.data(), to.size() - 1);
    if (length <= 0) return target;  // no link (or nothing) there: the name itself
    if (hop == most_links) {
      target.too_many_links = true;
      return target;
    }
    const std::string next(to.data(), static_cast<std::size_t>(length));
    target.path = next.starts_with('/') ? next : folder_of(target.path) + "/" + next;
  }
}

/// Writes into what is there: a device, a FIFO, a descriptor's file.
Outcome<Done> write_straight(const std::string& path, std::string_view bytes) {
  UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!file) return cannot_write(path, errno);
  int error = write_fully(file.get(), bytes);
  if (const int closed = file.close(); error == 0) error = closed;
  if (error != 0) return cannot_write(path, error);
  return Done{};
}

/// The bytes into the open `file`, given the owner of `old` (when there is one) and then
/// `mode` (set after the owner, which would clear a set-user-ID bit), synced and closed; the
/// errno of the first failure, or 0.
int fill(UniqueFd file, std::string_view bytes, mode_t mode, const struct stat* old) {
  const int fd = file.get();
  int error = write_fully(fd, bytes);
  if (error == 0 && old != nullptr && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
    // Only root may give the file back to another owner: it stays the writer's, as a file the
    // shell makes anew.
  }
  if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (const int closed = file.close(); error == 0) error = closed;
  return error;
}

/// A file of `bytes` written whole in a folder, under a short name of its own (so that the name
/// it is to take may be as long as the system allows).
struct Partial {
  std::string path;    // empty when the folder took no new file
  int error = 0;       // why it is not whole (it is then removed), or 0
};

Partial partial_file(const std::string& folder, std::string_view bytes, mode_t mode, const struct stat* old) {
  Partial partial{folder + "/.purlin-XXXXXX"};
  UniqueFd file(::mkostemp(partial.path.data(), O_CLOEXEC));
  if (!file) return {"", errno};
  partial.error = fill(std::move(file), bytes, mode, old);
  if (partial.error != 0) ::unlink(partial.path.c_str());
  return partial;
}

Outcome<Done> write_beside(const std::string& given, const std::string& path, std::string_view bytes,
                           const struct stat* old) {
  const std::string folder = folder_of(path);
  // A signal meanwhile is kept until the new file is whole or gone; the caller then ends the run.
  SignalsRecorded signals;
  Partial partial = partial_file(folder, bytes, old != nullptr ? old->st_mode & 07777 : new_file_mode(), old);
  if (partial.path.empty())
    return cannot_write(given, "the folder " + printable(folder) + " cannot take a new file (" +
                                   std::strerror(partial.error) + ")");
  if (partial.error == 0 && signal_recorded() != 0) partial.error = EINTR;  // stopped: the old file stays
  if (partial.error == 0 && ::rename(partial.path.c_str(), path.c_str()) != 0) partial.error = errno;
  if (partial.error == 0) return Done{};
  ::unlink(partial.path.c_str());
  return cannot_write(given, partial.error);
}

}  // namespace

Outcome<Done> write_whole_file(const std::string& path, std::string_view bytes) {
  if (path.empty()) return cannot_write(path, ENOENT);  // as the shell's > '' is refused
  const Target target = target_of(path);
  // Never the last link of the chain replaced by the file: the shell's > is refused too.
  if (target.too_many_links) return cannot_write(path, ELOOP);
  struct stat there;
  const bool exists = ::stat(target.path.c_str(), &there) == 0;
  if (exists && S_ISDIR(there.st_mode)) return cannot_write(path, "it is a folder");
  if (target.descriptor || (exists && !S_ISREG(there.st_mode))) return write_straight(target.path, bytes);
  // Only a file the user may write is replaced, as the shell's > would be refused: the folder's
  // permission to rename over it is not the file's own.
  if (exists && ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) return cannot_write(path, errno);
  return write_beside(path, target.path, bytes, exists ? &there : nullptr);
}

NewFile write_new_file(const std::string& folder, const std::vector<std::string>& names, std::string_view bytes,
                       unsigned mode) {
  Partial partial = partial_file(folder, bytes, static_cast<mode_t>(mode), nullptr);
  if (partial.path.empty() || partial.error != 0) return {folder + "/" + names.front(), partial.error};
  NewFile named{"", EEXIST};
  for (const std::string& name : names) {
    // A link, not a rename: a name already taken is never replaced.
    const std::string path = folder + "/" + name;
    if (::link(partial.path.c_str(), path.c_str()) == 0) {
      named = {path, 0};
      break;
    }
    if (errno != EEXIST) {
      named = {path, errno};
      break;
    }
  }
  ::unlink(partial.path.c_str());
  return named;
}

}  // namespace purlin
