// A test's own seam into the system: loaded into the program with LD_PRELOAD, it makes a chosen
// call of a chosen system function fail with the errno it can really return, or wait before it
// goes on, so that every failure path the program checks can be run. The rules come from
// PURLIN_FAIL, separated by commas:
//
//   NAME[@TEXT]:N:WHAT
//
// the N-th call of NAME (write, fsync, fchmod, rename, link, open, mkostemp, pipe2, fork, poll, read,
// socket, connect, close, fchown, readlink, waitpid, sigprocmask, getpwuid), counting only the
// calls on a file whose name holds TEXT when it is given (the path, or what the descriptor is
// open on; for poll, the first descriptor polled), fails with WHAT (an errno's name, such as
// ENOSPC) or, for WHAT "sleep", waits 10 seconds (or until a signal comes) and goes on; "sleepS"
// waits S seconds. For read, "sleep-after" makes the call first and then waits 10 seconds before
// its result is returned. poll and ppoll count as one. A forked process counts on from where its
// parent stood.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

struct Rule {
  char name[16];
  char text[64];
  long nth;
  int error;  // 0: sleep
  int sleep_seconds;
  bool sleep_after;  // the call made first
  long seen;
};

Rule rules[8];
int rule_count = -1;

int errno_named(const char* name) {
  const struct {
    const char* name;
    int value;
  } names[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO},       {"EPIPE", EPIPE},   {"EFBIG", EFBIG},
               {"EACCES", EACCES}, {"EINTR", EINTR},   {"EAGAIN", EAGAIN}, {"EMFILE", EMFILE},
               {"ENOMEM", ENOMEM}, {"EXDEV", EXDEV},   {"EROFS", EROFS},   {"ECONNREFUSED", ECONNREFUSED},
               {"EEXIST", EEXIST}, {"EDQUOT", EDQUOT}, {"ENFILE", ENFILE}, {"EPERM", EPERM},
               {"ENOENT", ENOENT}, {"ECHILD", ECHILD}};
  for (const auto& n : names)
    if (std::strcmp(n.name, name) == 0) return n.value;
  return EIO;
}

void read_rules() {
  rule_count = 0;
  const char* setting = std::getenv("PURLIN_FAIL");
  if (setting == nullptr) return;
  char copy[512];
  std::snprintf(copy, sizeof copy, "%s", setting);
  char* save = nullptr;
  for (char* part = strtok_r(copy, ",", &save); part != nullptr && rule_count < 8; part = strtok_r(nullptr, ",", &save)) {
    Rule& r = rules[rule_count];
    char what[32] = "";
    char head[96] = "";
    if (std::sscanf(part, "%95[^:]:%ld:%31s", head, &r.nth, what) != 3) continue;
    char* at = std::strchr(head, '@');
    if (at != nullptr) {
      *at = '\0';
      std::snprintf(r.text, sizeof r.text, "%s", at + 1);
    }
    std::snprintf(r.name, sizeof r.name, "%s", head);
    r.sleep_seconds = 10;
    r.sleep_after = std::strcmp(what, "sleep-after") == 0;
    if (r.sleep_after) {
      r.error = 0;
    } else if (std::strncmp(what, "sleep", 5) == 0) {
      r.error = 0;
      if (what[5] != '\0') r.sleep_seconds = std::atoi(what + 5);
    } else {
      r.error = errno_named(what);
    }
    ++rule_count;
  }
}

/// What descriptor `fd` is open on, as /proc says it (through the system's own readlink: this
/// look is no call of the program's).
void name_of(int fd, char* out, std::size_t size) {
  static auto system_readlink =
      reinterpret_cast<ssize_t (*)(const char*, char*, size_t)>(::dlsym(RTLD_NEXT, "readlink"));
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = system_readlink(link, out, size - 1);
  out[n > 0 ? n : 0] = '\0';
}

/// True when this call of `name`, on `about` (a path, or null), is the one to fail; errno is
/// then set. A rule that sleeps sleeps here and lets the call go on.
void sleep_for(int seconds) {
  timespec wait{seconds, 0};
  nanosleep(&wait, nullptr);  // cut short by a signal, as a wait of the program's own would be
}

/// The rule for this call of `name` on `about`, counted, when it is the one a rule picks.
Rule* rule_for(const char* name, const char* about) {
  if (rule_count < 0) read_rules();
  for (int i = 0; i < rule_count; ++i) {
    Rule& r = rules[i];
    if (std::strcmp(r.name, name) != 0) continue;
    if (r.text[0] != '\0' && (about == nullptr || std::strstr(about, r.text) == nullptr)) continue;
    if (++r.seen == r.nth) return &r;
  }
  return nullptr;
}

bool fails(const char* name, const char* about, bool* sleep_after = nullptr) {
  Rule* rule = rule_for(name, about);
  if (rule != nullptr) {
    Rule& r = *rule;
    if (r.sleep_after && sleep_after != nullptr) {
      *sleep_after = true;
      return false;
    }
    if (r.error == 0) {
      sleep_for(r.sleep_seconds);
      return false;
    }
    errno = r.error;
    return true;
  }
  return false;
}

bool fails_on_fd(const char* name, int fd, bool* sleep_after = nullptr) {
  if (rule_count < 0) read_rules();
  char about[256];
  name_of(fd, about, sizeof about);
  return fails(name, about, sleep_after);
}

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

/// open() and open64(), counted as one name.
int opened(const char* name, const char* path, int flags, mode_t mode) {
  if (fails("open", path)) return -1;
  return real<int (*)(const char*, int, ...)>(name)(path, flags, mode);
}

/// mkostemp() and mkostemp64(), counted as one name.
int made(const char* name, char* pattern, int flags) {
  if (fails("mkostemp", pattern)) return -1;
  return real<int (*)(char*, int)>(name)(pattern, flags);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* bytes, size_t count) {
  static auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
  if (fails_on_fd("write", fd)) return -1;
  return next(fd, bytes, count);
}

int fsync(int fd) {
  static auto next = real<int (*)(int)>("fsync");
  if (fails_on_fd("fsync", fd)) return -1;
  return next(fd);
}

int fchmod(int fd, mode_t mode) {
  static auto next = real<int (*)(int, mode_t)>("fchmod");
  if (fails_on_fd("fchmod", fd)) return -1;
  return next(fd, mode);
}

int rename(const char* from, const char* to) {
  static auto next = real<int (*)(const char*, const char*)>("rename");
  if (fails("rename", to)) return -1;
  return next(from, to);
}

int link(const char* from, const char* to) {
  static auto next = real<int (*)(const char*, const char*)>("link");
  if (fails("link", to)) return -1;
  return next(from, to);
}

int open(const char* path, int flags, ...) {
  va_list values;
  va_start(values, flags);
  const mode_t mode = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(values, int)) : 0;
  va_end(values);
  return opened("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list values;
  va_start(values, flags);
  const mode_t mode = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(values, int)) : 0;
  va_end(values);
  return opened("open64", path, flags, mode);
}

int mkostemp(char* pattern, int flags) { return made("mkostemp", pattern, flags); }

int mkostemp64(char* pattern, int flags) { return made("mkostemp64", pattern, flags); }

int pipe2(int fds[2], int flags) {
  static auto next = real<int (*)(int*, int)>("pipe2");
  if (fails("pipe2", nullptr)) return -1;
  return next(fds, flags);
}

pid_t fork() {
  static auto next = real<pid_t (*)()>("fork");
  if (fails("fork", nullptr)) return -1;
  return next();
}

int poll(pollfd* fds, nfds_t count, int timeout) {
  static auto next = real<int (*)(pollfd*, nfds_t, int)>("poll");
  if (count > 0 ? fails_on_fd("poll", fds[0].fd) : fails("poll", nullptr)) return -1;
  return next(fds, count, timeout);
}

int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
  static auto next = real<int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*)>("ppoll");
  if (count > 0 ? fails_on_fd("poll", fds[0].fd) : fails("poll", nullptr)) return -1;
  return next(fds, count, timeout, mask);
}

ssize_t read(int fd, void* bytes, size_t count) {
  static auto next = real<ssize_t (*)(int, void*, size_t)>("read");
  bool sleep_after = false;
  if (fails_on_fd("read", fd, &sleep_after)) return -1;
  const ssize_t n = next(fd, bytes, count);
  if (sleep_after) {
    const int error = errno;
    sleep_for(10);
    errno = error;
  }
  return n;
}

int socket(int domain, int type, int protocol) {
  static auto next = real<int (*)(int, int, int)>("socket");
  if (fails("socket", nullptr)) return -1;
  return next(domain, type, protocol);
}

int connect(int fd, const sockaddr* address, socklen_t length) {
  static auto next = real<int (*)(int, const sockaddr*, socklen_t)>("connect");
  if (fails("connect", nullptr)) return -1;
  return next(fd, address, length);
}

int close(int fd) {
  static auto next = real<int (*)(int)>("close");
  char about[256];
  name_of(fd, about, sizeof about);
  const int closed = next(fd);  // a close that fails has still closed the descriptor
  if (closed == 0 && fails("close", about)) return -1;
  return closed;
}

int fchown(int fd, uid_t owner, gid_t group) {
  static auto next = real<int (*)(int, uid_t, gid_t)>("fchown");
  if (fails_on_fd("fchown", fd)) return -1;
  return next(fd, owner, group);
}

ssize_t readlink(const char* path, char* target, size_t size) {
  static auto next = real<ssize_t (*)(const char*, char*, size_t)>("readlink");
  if (fails("readlink", path)) return -1;
  return next(path, target, size);
}

pid_t waitpid(pid_t child, int* status, int options) {
  static auto next = real<pid_t (*)(pid_t, int*, int)>("waitpid");
  if (fails("waitpid", nullptr)) return -1;
  return next(child, status, options);
}

int sigprocmask(int how, const sigset_t* set, sigset_t* old) {
  static auto next = real<int (*)(int, const sigset_t*, sigset_t*)>("sigprocmask");
  if (fails("sigprocmask", nullptr)) return -1;
  return next(how, set, old);
}

/// No entry for the user (errno as the password database leaves it), as for a user id that
/// only a container knows.
passwd* getpwuid(uid_t user) {
  static auto next = real<passwd* (*)(uid_t)>("getpwuid");
  if (fails("getpwuid", nullptr)) return nullptr;
  return next(user);
}

}  // extern "C"
