#include "textio/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace purlin {

pid_t start_program(const char* const* argv) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The program ignores SIGPIPE for itself, and may have been started with SIGCHLD ignored (as
  // under some daemons); an interpreter gets the usual handling of both back.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t child = -1;
  int failed = posix_spawnp(&child, argv[0], nullptr, &attributes,
                            const_cast<char* const*>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  return failed == 0 ? child : -1;
}

void wait_for_program(pid_t child) {
  if (child < 0) return;
  int status;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace purlin
