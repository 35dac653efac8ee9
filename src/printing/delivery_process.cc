#include "printing/delivery_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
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
#include <optional>
#include <string>

#include "printing/module_loader.h"
#include "runtime/fd_write.h"
#include "runtime/monotonic_clock.h"
#include "runtime/signals.h"
#include "runtime/termination.h"
#include "runtime/unique_fd.h"

namespace purlin {
namespace {

constexpr double default_wait_seconds = 30;
constexpr double waiting_after_seconds = 1;

/// Time beyond the bound for the delivering process to cancel a job it left at the server in
/// part, once told to give up, and to say so: then it is ended without a word.
constexpr double give_up_seconds = 0.6;

// What the delivering process tells its parent, in order: the PDF it made, when it made one, as
// 'P', eight bytes of length and the bytes; the words on a job it cancelled, as 'C' the same
// way; then 'K' for a delivered job, or 'F' and why not.
constexpr char pdf_message = 'P';
constexpr char cancel_message = 'C';
constexpr char delivered_message = 'K';
constexpr char failed_message = 'F';

std::string counted(char kind, const char* bytes, std::size_t length) {
  std::string message(1, kind);
  for (int shift = 56; shift >= 0; shift -= 8)
    message += static_cast<char>((static_cast<std::uint64_t>(length) >> shift) & 0xFF);
  return message.append(bytes, length);
}

void send_pdf(void* pipe, const char* bytes, std::size_t length) {
  write_unexamined(*static_cast<int*>(pipe), counted(pdf_message, bytes, length));
}

void send_cancel(void* pipe, const char* bytes, std::size_t length) {
  write_unexamined(*static_cast<int*>(pipe), counted(cancel_message, bytes, length));
}

/// The delivering process: it leaves a moment of the bound to its parent, so that it can say
/// itself why it gave up. An ending signal, its parent's word to give up included, is recorded
/// and cuts its connections, which ends the delivery at once: a job left at the server in part
/// is then cancelled on a connection of its own.
[[noreturn]] void deliver_and_tell(PurlinPrintEntry entry, std::string_view job,
                                   std::string_view title, double seconds, int pipe, pid_t parent) {
  // Never left running without its parent, even one that ended before this was said.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) exit_process(0);
  cut_connections_at_an_ending_signal();
  std::array<char, 1024> why{};
  const double own_seconds = seconds - std::min(1.0, std::max(0.5, seconds / 10));
  const int delivered = entry(job.data(), job.size(), title.data(), title.size(), own_seconds,
                              signal_record(), &send_pdf, &send_cancel, &pipe, why.data(), why.size());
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

/// What the delivering process has said so far, and how long the wait goes on.
struct Listening {
  int pipe;
  double deadline;
  double waiting_from;  // when the line saying so is shown, at a terminal
  bool at_terminal;
  bool waiting_told = false;
  std::string said;
};

/// Reads what is in the pipe: false once it has ended (or failed).
bool read_some(Listening& l) {
  char buffer[8192];
  ssize_t n = ::read(l.pipe, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;
  l.said.append(buffer, static_cast<std::size_t>(n));
  return true;
}

/// Everything the delivering process says until it ends, the deadline passes or (with
/// `stopped_by_signal`) an ending signal comes.
WaitEnd read_until(Listening& l, bool stopped_by_signal) {
  for (;;) {
    if (stopped_by_signal && signal_recorded() != 0) return WaitEnd::signal;
    if (monotonic_seconds() >= l.deadline) return WaitEnd::deadline;
    double until = l.waiting_told ? l.deadline : std::min(l.deadline, l.waiting_from);
    pollfd readable{l.pipe, POLLIN, 0};
    int ready = stopped_by_signal ? poll_unless_signalled(&readable, 1, milliseconds_until(until))
                                  : ::poll(&readable, 1, milliseconds_until(until));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      if (!l.waiting_told && monotonic_seconds() >= l.waiting_from) {
        l.waiting_told = true;
        if (l.at_terminal) tell_waiting();
      }
      continue;
    }
    if (!read_some(l)) return WaitEnd::told;
  }
}

/// What is already in the pipe, read without waiting: words sent in time count, however late
/// the program looks at them.
void read_what_is_there(Listening& l) {
  pollfd readable{l.pipe, POLLIN, 0};
  while (::poll(&readable, 1, 0) > 0 && read_some(l)) {
  }
}

/// The counted message of `kind` at `at` in `said`, when it is there whole; `at` then moves past it.
std::optional<std::string> counted_at(const std::string& said, std::size_t& at, char kind) {
  if (said.size() < at + 9 || said[at] != kind) return std::nullopt;
  std::uint64_t length = 0;
  for (std::size_t i = 1; i <= 8; ++i) length = length << 8 | static_cast<unsigned char>(said[at + i]);
  if (said.size() - at - 9 < length) return std::nullopt;
  std::string message = said.substr(at + 9, length);
  at += 9 + length;
  return message;
}

/// What the process said, read back, and the words on a job it cancelled.
struct Said {
  DeliveryReport report;
  std::optional<std::string> cancel;
  bool ended = false;  // it said how the delivery went
};

Said said_of(const std::string& said) {
  Said read{{Failure{"the printing process ended without saying how the delivery went"}, std::nullopt},
            std::nullopt};
  std::size_t at = 0;
  read.report.pdf = counted_at(said, at, pdf_message);
  read.cancel = counted_at(said, at, cancel_message);
  if (at < said.size() && said[at] == delivered_message) read.report.delivered = Done{};
  if (at < said.size() && said[at] == failed_message) read.report.delivered = Failure{said.substr(at + 1)};
  read.ended = at < said.size();
  return read;
}

/// `signal`'s name: SIGTERM, SIGRTMIN+3.
std::string signal_name(int signal) {
  if (const char* name = ::sigabbrev_np(signal); name != nullptr) return std::string("SIG") + name;
  if (signal >= SIGRTMIN && signal <= SIGRTMAX) return "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
  return "signal " + std::to_string(signal);
}

std::string stopped_by(int signal) { return "the program was stopped by " + signal_name(signal); }

void collect(pid_t child) {
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

/// Tells the delivering process to give up, lets it say what became of a job it left at the
/// server, and ends it if it does not end by itself.
void give_up(pid_t child, Listening& l) {
  ::kill(child, SIGTERM);
  l.deadline = monotonic_seconds() + give_up_seconds;
  if (read_until(l, false) != WaitEnd::told) ::kill(child, SIGKILL);
}

/// Why the delivery failed, when the wait itself ended it.
std::string why_given_up(WaitEnd end, double seconds) {
  if (end == WaitEnd::signal) return stopped_by(signal_recorded());
  char reason[128];
  std::snprintf(reason, sizeof reason,
                "the print server did not finish taking the printout within %.0f seconds", seconds);
  return reason;
}

/// Delivers `job` through the module's `entry` in a forked process, given up after `seconds`.
DeliveryReport in_own_process(PurlinPrintEntry entry, std::string_view job, std::string_view title,
                              double seconds, bool at_terminal) {
  const double start = monotonic_seconds();
  Pipe pipe;
  if (const int failure = open_pipe(pipe); failure != 0)
    return {Failure{std::string("no pipe to a printing process (") + std::strerror(failure) + ")"},
            std::nullopt};
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0)
    return {Failure{std::string("no printing process could be started (") + std::strerror(errno) + ")"},
            std::nullopt};
  if (child == 0) {
    pipe.read_end.close();
    deliver_and_tell(entry, job, title, seconds, pipe.write_end.get(), parent);
  }
  pipe.write_end.close();
  Listening l{pipe.read_end.get(), start + seconds, start + waiting_after_seconds, at_terminal, false, {}};
  const WaitEnd end = read_until(l, true);
  if (end != WaitEnd::told) read_what_is_there(l);
  const bool ended_in_time = said_of(l.said).ended;
  if (end != WaitEnd::told && !ended_in_time) give_up(child, l);
  collect(child);
  if (l.waiting_told && at_terminal) erase_waiting();
  Said said = said_of(l.said);
  // A confirmation that came counts, however late it was looked at: the job is printed.
  if (said.report.delivered) return said.report;
  const bool wait_ended_it = end == WaitEnd::signal || (end == WaitEnd::deadline && !ended_in_time);
  std::string why = wait_ended_it ? why_given_up(end, seconds) : said.report.delivered.reason();
  if (said.cancel) why += "; " + *said.cancel;
  said.report.delivered = Failure{why};
  return said.report;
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
