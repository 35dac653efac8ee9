#include "textio/units.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include "runtime/termination.h"
#include "textio/child_process.h"

namespace purlin {
namespace {

/// A printer unit and the spooler job its records are piped into.
struct PrinterConnection {
  explicit PrinterConnection(int pipe_fd, pid_t spooler_pid)
      : pipe(pipe_fd), device(pipe_fd), unit(&device, nullptr, "PRN"), spooler(spooler_pid) {}
  int pipe;
  FdOutput device;
  TextUnit unit;
  pid_t spooler;
};

std::optional<Console> the_console;
std::optional<PrinterConnection> the_printer;

struct PrintJob {
  int pipe_fd;
  pid_t spooler;
};

/// A pipe into a newly started `lp`, or -1 for both when none can be had.
PrintJob start_print_job() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return {-1, -1};
  // Keep the write end off the standard descriptors, even when one of them was closed.
  int write_end = ::fcntl(ends[1], F_DUPFD_CLOEXEC, 3);
  ::close(ends[1]);
  int null_output = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const char* const argv[] = {"lp", nullptr};
  pid_t spooler = start_program(argv, ends[0], null_output);
  ::close(ends[0]);
  if (null_output >= 0) ::close(null_output);
  if (spooler < 0) {
    ::close(write_end);
    return {-1, -1};
  }
  return {write_end, spooler};
}

}  // namespace

Console& open_console() {
  the_console.emplace();
  set_close_units(&close_all_units);
  return *the_console;
}

TextUnit& open_printer() {
  if (the_printer) close_unit(the_printer->unit);
  PrintJob job = start_print_job();
  the_printer.emplace(job.pipe_fd, job.spooler);
  return the_printer->unit;
}

void close_unit(TextUnit& unit) {
  unit.finish_line();
  if (!the_printer || &unit != &the_printer->unit) return;
  int fd = the_printer->pipe;
  pid_t spooler = the_printer->spooler;
  the_printer.reset();
  if (fd >= 0) ::close(fd);  // the end of the job for the spooler
  wait_for_program(spooler);
}

void close_all_units() {
  if (the_printer) close_unit(the_printer->unit);
  if (the_console) the_console->output().finish_line();
}

}  // namespace purlin
