#include "runtime/command_runner.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/signals.h"

extern char** environ;

// Programs are started directly, never through a shell line of our own, and with default
// signal handling.
namespace purlin {
namespace {


/// SIGINT and SIGQUIT ignored for as long as the object lives, as while a command runs.
class InterruptsIgnored {
 public:
  InterruptsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &saved_interrupt_);
    sigaction(SIGQUIT, &ignore, &saved_quit_);
  }
  ~InterruptsIgnored() {
    sigaction(SIGINT, &saved_interrupt_, nullptr);
    sigaction(SIGQUIT, &saved_quit_, nullptr);
  }
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  struct sigaction saved_interrupt_ {};
  struct sigaction saved_quit_ {};
};

pid_t start_program(const std::string& path, const char* const* argv) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The program ignores SIGPIPE and SIGXFSZ for itself, SIGINT and SIGQUIT while the command
  // runs, records the ending signals while a printout is on its way, and may have been started
  // with SIGCHLD ignored (as under some daemons); the command gets the usual handling back.
  const sigset_t defaults = signals_to_reset_for_a_command();
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t child = -1;
  int failed = posix_spawn(&child, path.c_str(), nullptr, &attributes,
                           const_cast<char* const*>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  return failed == 0 ? child : -1;
}

void wait_for_program(pid_t child) {
  int status;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

/// Starts the program in the file `path` with `argv` and the program's standard streams, and
/// waits until it has ended; its status is not looked at. While it runs, the program ignores
/// SIGINT and SIGQUIT (a Ctrl-C at the terminal is the command's, not ours) and the command gets
/// their default handling. Returns false, with nothing run, when the file cannot be started.
bool run_and_wait(const std::string& path, const char* const* argv) {
  InterruptsIgnored while_the_command_runs;
  pid_t child = start_program(path, argv);
  if (child < 0) return false;
  wait_for_program(child);
  return true;
}

/// Where `name` is looked for: the name itself when it holds a "/", else the name in each
/// absolute folder of PATH, in order. An empty or relative entry of PATH names the current
/// folder or one under it, which anyone could have filled, so it is never searched.
std::vector<std::string> places_of(const std::string& name) {
  if (name.find('/') != std::string::npos) return {name};
  std::vector<std::string> places;
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "";
  while (!folders.empty()) {
    std::string_view folder = folders.substr(0, folders.find(':'));
    folders.remove_prefix(std::min(folders.size(), folder.size() + 1));
    if (folder.starts_with('/')) places.push_back(std::string(folder) + "/" + name);
  }
  return places;
}

/// Runs `interpreter` (looked for as places_of says) with `option` and the command line.
bool run_with(const std::string& interpreter, const char* option, const std::string& command_line) {
  for (const std::string& place : places_of(interpreter)) {
    const char* const argv[] = {interpreter.c_str(), option, command_line.c_str(), nullptr};
    if (run_and_wait(place, argv)) return true;
  }
  return false;
}

}  // namespace

void run_command(std::string_view command_line) {
  const std::string line(command_line);
  const char* comspec = std::getenv("COMSPEC");
  if (comspec != nullptr && *comspec != '\0' && run_with(comspec, "/c", line)) return;
  // command.com is looked for in the absolute folders of PATH only, never in the current
  // directory, so a file left there cannot decide what runs.
  if (run_with("command.com", "/c", line)) return;
  run_with("/bin/sh", "-c", line);
}

}  // namespace purlin
