#include "runtime/signals.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "runtime/termination.h"

namespace purlin {
namespace {

volatile sig_atomic_t recorded = 0;
int recorders_living = 0;

extern "C" void record(int signal) { recorded = signal; }

int descriptors_open_at_most = 1024;  // read before the handler below may run

/// Records the signal and shuts down every socket of the process (fstat and shutdown may be
/// called in a handler).
extern "C" void record_and_cut_connections(int signal) {
  const int saved = errno;
  recorded = signal;
  for (int fd = 3; fd < descriptors_open_at_most; ++fd) {
    struct stat node;
    if (::fstat(fd, &node) == 0 && S_ISSOCK(node.st_mode)) ::shutdown(fd, SHUT_RDWR);
  }
  errno = saved;
}

sigset_t ending_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : ending_signals()) sigaddset(&set, s);
  return set;
}

/// Whether `signal` was ignored when the program started (and so is left ignored).
bool ignored_at_start(int signal);

/// The handling of every signal as the program was started with it, read before it changes any.
struct StartingSignals {
  sigset_t ignored;
  StartingSignals() {
    sigemptyset(&ignored);
    for (int s = 1; s < NSIG; ++s) {
      struct sigaction now {};
      if (::sigaction(s, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) sigaddset(&ignored, s);
    }
  }
};

const StartingSignals& starting_signals() {
  static const StartingSignals at_start;
  return at_start;
}

bool ignored_at_start(int signal) { return sigismember(&starting_signals().ignored, signal) == 1; }

}  // namespace

const std::vector<int>& ending_signals() {
  static const std::vector<int> signals = [] {
    // SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS and SIGABRT are the program's own faults:
    // a handler that returned would run the failing step again.
    std::vector<int> list{SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT,
                          SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR};
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) list.push_back(s);
    return list;
  }();
  return signals;
}

SignalsRecorded::SignalsRecorded() : previous_(ending_signals().size()) {
  starting_signals();  // read before any handling changes
  struct sigaction action {};
  action.sa_handler = &record;
  action.sa_flags = 0;  // no SA_RESTART: a wait ends at the signal
  action.sa_mask = ending_signal_set();
  const std::vector<int>& signals = ending_signals();
  for (std::size_t i = 0; i < signals.size(); ++i) {
    ::sigaction(signals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler != SIG_IGN) ::sigaction(signals[i], &action, nullptr);
  }
  ++recorders_living;
}

SignalsRecorded::~SignalsRecorded() {
  --recorders_living;
  const std::vector<int>& signals = ending_signals();
  for (std::size_t i = 0; i < signals.size(); ++i) ::sigaction(signals[i], &previous_[i], nullptr);
}

bool signals_being_recorded() { return recorders_living > 0; }

int signal_recorded() { return recorded; }

const volatile sig_atomic_t* signal_record() { return &recorded; }

int poll_unless_signalled(pollfd* fds, nfds_t count, int timeout_ms) {
  // Held off until the wait itself lets them in, a signal cannot slip in between the look at
  // what was recorded and the start of the wait.
  const sigset_t ending = ending_signal_set();
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &ending, &before);
  int ready = -1;
  if (recorded != 0) {
    errno = EINTR;
  } else {
    const timespec timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    ready = ::ppoll(fds, count, timeout_ms < 0 ? nullptr : &timeout, &before);
  }
  const int error = errno;
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return ready;
}

void cut_connections_at_an_ending_signal() {
  rlimit open_files{};
  if (::getrlimit(RLIMIT_NOFILE, &open_files) == 0 && open_files.rlim_cur != RLIM_INFINITY)
    descriptors_open_at_most = static_cast<int>(std::min<rlim_t>(open_files.rlim_cur, 65536));
  struct sigaction action {};
  action.sa_handler = &record_and_cut_connections;
  action.sa_mask = ending_signal_set();
  for (int s : ending_signals()) {
    struct sigaction now {};
    ::sigaction(s, nullptr, &now);
    if (now.sa_handler != SIG_IGN) ::sigaction(s, &action, nullptr);
  }
}

void end_if_signalled() {
  if (recorded != 0) end_by_signal(recorded);
}

void ignore_refused_write_signals() {
  starting_signals();  // read before any handling changes
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

sigset_t signals_to_reset_for_a_command() {
  sigset_t reset = ending_signal_set();
  for (int s : {SIGPIPE, SIGXFSZ, SIGCHLD}) sigaddset(&reset, s);
  for (int s = 1; s < NSIG; ++s)
    if (ignored_at_start(s) && s != SIGCHLD) sigdelset(&reset, s);
  return reset;
}

}  // namespace purlin
