#include "runtime/signals.h"

#include <unistd.h>

#include <cstring>

#include "runtime/termination.h"

namespace purlin {
namespace {

constexpr int ending_signals[4] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What a handler needs, kept where a handler may read it.
volatile sig_atomic_t recorded = 0;
char removed_path[4096];

/// Removes the file, then dies of the signal, as it would have without the handler.
extern "C" void remove_and_die(int signal) {
  ::unlink(removed_path);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

extern "C" void record(int signal) { recorded = signal; }

/// Installs `handler` for each ending signal that is not ignored, keeping what stood before.
void install(void (*handler)(int), int flags, struct sigaction (&previous)[4]) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  for (int s : ending_signals) sigaddset(&action.sa_mask, s);
  for (int i = 0; i < 4; ++i) {
    ::sigaction(ending_signals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler != SIG_IGN) ::sigaction(ending_signals[i], &action, nullptr);
  }
}

void restore(const struct sigaction (&previous)[4]) {
  for (int i = 0; i < 4; ++i) ::sigaction(ending_signals[i], &previous[i], nullptr);
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::string& path) {
  const std::size_t length = std::min(path.size(), sizeof removed_path - 1);
  std::memcpy(removed_path, path.data(), length);
  removed_path[length] = '\0';
  install(&remove_and_die, 0, previous_);
}

RemovedOnSignal::~RemovedOnSignal() { restore(previous_); }

SignalsRecorded::SignalsRecorded() { install(&record, 0, previous_); }  // no SA_RESTART: waits end

SignalsRecorded::~SignalsRecorded() { restore(previous_); }

int signal_recorded() { return recorded; }

void end_if_signalled() {
  if (recorded != 0) end_by_signal(recorded);
}

void default_ending_signals() {
  for (int s : ending_signals) ::signal(s, SIG_DFL);
}

}  // namespace purlin
