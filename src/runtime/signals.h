#pragma once

#include <csignal>
#include <string>

/// The signals that end a run from outside: SIGINT, SIGTERM, SIGHUP and SIGQUIT. While a file is
/// being written whole, or a printout delivered, they must not cut the work off half-done: the
/// part-written file is removed, or the delivery is given up and the printout kept, before the
/// program ends as the signal would. A signal the program was started with ignored stays ignored.
namespace purlin {

/// While it lives, an ending signal removes `path` (a file being written under a name of its
/// own), then ends the program as the signal would. Not nested.
class RemovedOnSignal {
 public:
  explicit RemovedOnSignal(const std::string& path);
  ~RemovedOnSignal();
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

 private:
  struct sigaction previous_[4];
};

/// While it lives, an ending signal is only recorded, and interrupts the call that waits (a
/// read, a poll) with EINTR; the work then ends as it must, and end_if_signalled() ends the
/// program. Not nested.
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

/// Ends the program (see terminate_program) as the recorded ending signal would, if one was
/// recorded: its units are closed, then the signal is raised again.
void end_if_signalled();

/// A process the program forks takes the ending signals as the program was started with them.
void default_ending_signals();

}  // namespace purlin
