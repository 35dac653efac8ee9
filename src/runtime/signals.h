#pragma once

#include <poll.h>

#include <csignal>

/// The signals that end a run from outside: SIGINT, SIGTERM, SIGHUP and SIGQUIT. While a file is
/// being written whole, or a printout delivered and kept, they must not cut the work off
/// half-done: they are recorded, the work ends as it must (the part-written file removed, the
/// delivery given up and the printout kept), and then the program ends as the signal would. A
/// signal the program was started with ignored stays ignored.
namespace purlin {

/// While it lives, an ending signal is only recorded, and interrupts the call that waits (a
/// read, a poll) with EINTR; end_if_signalled() then ends the program. Not nested.
class SignalsRecorded {
 public:
  SignalsRecorded();
  ~SignalsRecorded();
  SignalsRecorded(const SignalsRecorded&) = delete;
  SignalsRecorded& operator=(const SignalsRecorded&) = delete;

 private:
  struct sigaction previous_[4];
};

/// The ending signal recorded since the program started, or 0.
int signal_recorded();

/// poll() on `fds` for at most `timeout_ms` (0 or more), given up (-1, EINTR) as soon as an
/// ending signal is recorded: one that came before the wait began as well as one that comes
/// during it.
int poll_unless_signalled(pollfd* fds, nfds_t count, int timeout_ms);

/// Ends the program (see terminate_program) as the recorded ending signal would, if one was
/// recorded: its units are closed, then the signal is raised again.
void end_if_signalled();

/// A process the program forks takes the ending signals as the program was started with them.
void default_ending_signals();

}  // namespace purlin
