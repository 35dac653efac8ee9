#pragma once

#include <poll.h>

#include <csignal>
#include <vector>

/// The signals that end a run from outside: every signal whose default action ends the process
/// and that no fault of the program's own raises (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,
/// SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT, SIGXCPU and the real-time
/// signals). While a file is being written whole, or a printout delivered and kept, they must
/// not cut the work off half-done: they are recorded, the work ends as it must (the part-written
/// file removed, the delivery given up and the printout kept), and then the program ends as the
/// signal would. A signal the program was started with ignored stays ignored.
namespace purlin {

/// The ending signals, in order of their numbers.
const std::vector<int>& ending_signals();

/// While it lives, an ending signal is only recorded, and interrupts the call that waits (a
/// read, a poll) with EINTR; end_if_signalled() then ends the program. One may live inside
/// another: each gives back what it found.
class SignalsRecorded {
 public:
  SignalsRecorded();
  ~SignalsRecorded();
  SignalsRecorded(const SignalsRecorded&) = delete;
  SignalsRecorded& operator=(const SignalsRecorded&) = delete;

 private:
  std::vector<struct sigaction> previous_;
};

/// Whether a SignalsRecorded lives: a wait for input must then end at a recorded signal.
bool signals_being_recorded();

/// The ending signal recorded since the program started, or 0.
int signal_recorded();

/// Where the recorded signal stands, for a wait that looks at it as it goes on.
const volatile sig_atomic_t* signal_record();

/// poll() on `fds` for at most `timeout_ms` (0 or more; -1: no bound), given up (-1, EINTR) as
/// soon as an ending signal is recorded: one that came before the wait began as well as one that
/// comes during it.
int poll_unless_signalled(pollfd* fds, nfds_t count, int timeout_ms);

/// In a process the program forks to talk to a server: from now on an ending signal is recorded
/// and also cuts every connection the process holds (shuts its sockets down), so that a wait
/// for the server ends at once, however the server trickles its answer. A signal ignored stays
/// ignored.
void cut_connections_at_an_ending_signal();

/// Ends the program (see terminate_program) as the recorded ending signal would, if one was
/// recorded: its units are closed, then the signal is raised again.
void end_if_signalled();

/// SIGPIPE and SIGXFSZ ignored for the rest of the run: a reader that has gone away and a file
/// that may grow no larger refuse a write, which the program reports; they must not kill it.
void ignore_refused_write_signals();

/// The signals a command the program starts must get back at their default handling: those the
/// program ignores or handles itself, and SIGCHLD, which it may have been started with ignored;
/// never one the program was started with ignored and left so.
sigset_t signals_to_reset_for_a_command();

}  // namespace purlin
