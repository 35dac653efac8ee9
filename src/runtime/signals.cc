#include "runtime/signals.h"

#include <cerrno>
#include <ctime>

#include "runtime/termination.h"

namespace purlin {
namespace {

constexpr int ending_signals[4] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile sig_atomic_t recorded = 0;

extern "C" void record(int signal) { recorded = signal; }

sigset_t ending_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : ending_signals) sigaddset(&set, s);
  return set;
}

}  // namespace

SignalsRecorded::SignalsRecorded() {
  struct sigaction action {};
  action.sa_handler = &record;
  action.sa_flags = 0;  // no SA_RESTART: a wait ends at the signal
  action.sa_mask = ending_signal_set();
  for (int i = 0; i < 4; ++i) {
    ::sigaction(ending_signals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler != SIG_IGN) ::sigaction(ending_signals[i], &action, nullptr);
  }
}

SignalsRecorded::~SignalsRecorded() {
  for (int i = 0; i < 4; ++i) ::sigaction(ending_signals[i], &previous_[i], nullptr);
}

int signal_recorded() { return recorded; }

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
    ready = ::ppoll(fds, count, &timeout, &before);
  }
  const int error = errno;
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return ready;
}

void end_if_signalled() {
  if (recorded != 0) end_by_signal(recorded);
}

void default_ending_signals() {
  for (int s : ending_signals) {
    struct sigaction now {};
    ::sigaction(s, nullptr, &now);
    if (now.sa_handler != SIG_IGN) ::signal(s, SIG_DFL);
  }
  const sigset_t ending = ending_signal_set();
  ::sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

}  // namespace purlin
