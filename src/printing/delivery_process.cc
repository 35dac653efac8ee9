#include "printing/delivery_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "printing/module_loader.h"
#include "runtime/fd_write.h"
#include "runtime/monotonic_clock.h"
#include "runtime/signals.h"
#include "runtime/termination.h"

namespace purlin {
namespace {

constexpr double default_wait_seconds = 30;
constexpr double waiting_after_seconds = 1;

// What the delivering process tells its parent, in order: the PDF it made, when it made one,
// as 'P', eight bytes of length and the bytes; then 'K' for a delivered job, or 'F' and why not.
constexpr char pdf_message = 'P';
constexpr char delivered_message = 'K';
constexpr char failed_message = 'F';

void send_pdf(void* pipe, const char* bytes, std::size_t length) {
  const int fd = *static_cast<int*>(pipe);
  std::string message(1, pdf_message);
  for (int shift = 56; shift >= 0; shift -= 8)
    message += static_cast<char>((static_cast<std::uint64_t>(length) >> shift) & 0xFF);
  message.append(bytes, length);
  write_unexamined(fd, message);
}

/// The delivering process: it leaves a moment of the bound to its parent, so that it can say
/// itself why it gave up.
[[noreturn]] void deliver_and_tell(PurlinPrintEntry entry, std::string_view job,
                                   std::string_view title, double seconds, int pipe) {
  std::array<char, 1024> why{};
  const double own_seconds = seconds - std::min(1.0, std::max(0.5, seconds / 10));
  const int delivered = entry(job.data(), job.size(), title.data(), title.size(), own_seconds,
                              &send_pdf, &pipe, why.data(), why.size());
  write_unexamined(pipe, delivered == 1 ? std::string(1, delivered_message)
                                        : failed_message + std::string(why.data()));
  exit_process(0);
}

/// At a terminal on standard error, a line says the program is waiting for the print server once
/// a delivery has taken about a second, and is erased when the wait is over.
void tell_waiting() { write_to_standard_error("purlin: waiting for the print server ..."); }
void erase_waiting() { write_to_standard_error("\r\x1b[K"); }

/// How a wait for the delivering process ended.
enum class WaitEnd { told, deadline, signal };

/// Everything the delivering process says until it ends, `deadline` passes or an ending signal
/// comes.
WaitEnd read_until(int pipe, double deadline, double waiting_from, bool at_terminal,
                   bool& waiting_told, std::string& said) {
  for (;;) {
    if (signal_recorded() != 0) return WaitEnd::signal;
    if (monotonic_seconds() >= deadline) return WaitEnd::deadline;
    double until = waiting_told ? deadline : std::min(deadline, waiting_from);
    pollfd readable{pipe, POLLIN, 0};
    int ready = poll_unless_signalled(&readable, 1, milliseconds_until(until));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      if (!waiting_told && monotonic_seconds() >= waiting_from) {
        waiting_told = true;
        if (at_terminal) tell_waiting();
      }
      continue;
    }
    char buffer[8192];
    ssize_t n = ::read(pipe, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return WaitEnd::told;
    said.append(buffer, static_cast<std::size_t>(n));
  }
}

/// What the process said, read back.
DeliveryReport report_of(const std::string& said) {
  DeliveryReport report{Failure{"the printing process ended without saying how the delivery went"},
                        std::nullopt};
  std::size_t at = 0;
  if (said.size() >= 9 && said[0] == pdf_message) {
    std::uint64_t length = 0;
    for (std::size_t i = 1; i <= 8; ++i) length = length << 8 | static_cast<unsigned char>(said[i]);
    if (said.size() - 9 >= length) {
      report.pdf = said.substr(9, length);
      at = 9 + length;
    }
  }
  if (at < said.size() && said[at] == delivered_message) report.delivered = Done{};
  if (at < said.size() && said[at] == failed_message) report.delivered = Failure{said.substr(at + 1)};
  return report;
}

/// `signal` is one of the ending signals, each of which has a name.
std::string stopped_by(int signal) { return std::string("the program was stopped by SIG") + ::sigabbrev_np(signal); }

void collect(pid_t child) {
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

/// Delivers `job` through the module's `entry` in a forked process, given up after `seconds`.
DeliveryReport in_own_process(PurlinPrintEntry entry, std::string_view job, std::string_view title,
                              double seconds, bool at_terminal) {
  const double start = monotonic_seconds();
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0)
    return {Failure{std::string("no pipe to a printing process (") + std::strerror(errno) + ")"},
            std::nullopt};
  const pid_t child = ::fork();
  if (child < 0) {
    const int failure = errno;
    ::close(pipe[0]);
    ::close(pipe[1]);
    return {Failure{std::string("no printing process could be started (") + std::strerror(failure) + ")"},
            std::nullopt};
  }
  if (child == 0) {
    default_ending_signals();
    ::close(pipe[0]);
    deliver_and_tell(entry, job, title, seconds, pipe[1]);
  }
  ::close(pipe[1]);
  bool waiting_told = false;
  std::string said;
  const WaitEnd end = read_until(pipe[0], start + seconds, start + waiting_after_seconds, at_terminal,
                                 waiting_told, said);
  ::close(pipe[0]);
  if (end != WaitEnd::told) ::kill(child, SIGKILL);  // the delivering process ends with the wait
  collect(child);
  if (waiting_told && at_terminal) erase_waiting();
  DeliveryReport report = report_of(said);
  if (end == WaitEnd::deadline) {
    char reason[128];
    std::snprintf(reason, sizeof reason,
                  "the print server did not finish taking the printout within %.0f seconds", seconds);
    report.delivered = Failure{reason};
  }
  if (end == WaitEnd::signal) report.delivered = Failure{stopped_by(signal_recorded())};
  return report;
}

}  // namespace


double print_wait_seconds() {
  const char* setting = std::getenv("PURLIN_PRINT_TIMEOUT");
  if (setting == nullptr) return default_wait_seconds;
  char* end = nullptr;
  long seconds = std::strtol(setting, &end, 10);
  if (end == setting || *end != '\0' || seconds < 1 || seconds > 3600) return default_wait_seconds;
  return static_cast<double>(seconds);
}


DeliveryReport deliver_printout(std::string_view job, std::string_view title) {
  Outcome<PurlinPrintEntry> entry = module_print_entry();
  if (!entry) return {Failure{entry.reason()}, std::nullopt};
  return in_own_process(*entry, job, title, print_wait_seconds(), ::isatty(STDERR_FILENO) == 1);
}

}  // namespace purlin
