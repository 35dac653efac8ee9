/*
 * One console and at most one printer connection live here as optionals for the whole program. A
 * printer's records gather in its job until the unit is closed; then the job is delivered, and a
 * notice that comes back is passed on. Opening the console also registers close_all_units, which
 * closes the printer before the console.
 */
#include "console/units.h"

#include <optional>
#include <string>
#include <utility>

#include <unistd.h>

#include "console/print_notices.h"
#include "printout/printout_delivery.h"
#include "record/collected_output.h"
#include "runtime/termination.h"

namespace purlin {
namespace {

/// A printer unit and the job its records are collected in.
struct PrinterConnection {
  explicit PrinterConnection(std::string_view job_title)
      : title(job_title), unit(&job, "PRN") {}
  std::string title;
  CollectedOutput job;  // handed over when the unit is closed
  // Writes through a pointer to `job`, so `job` is declared first and the connection is built in
  // place by emplace, never copied or moved.
  TextUnit unit;
};

std::optional<Console> the_console;
std::optional<PrinterConnection> the_printer;

void hand_over(const std::string& job, const std::string& title) {
  std::optional<std::string> notice = print_or_keep(job, title, waiting_line_on_the_terminal());
  if (notice) give_notice(*notice);
}

}  // namespace

Console& open_console() { return open_console(standard_console_devices()); }

Console& open_console(ConsoleDevices devices) {
  hold_notices_for_the_screen(devices.screen_is_terminal && ::isatty(STDERR_FILENO) == 1);
  the_console.emplace(std::move(devices));
  set_close_units(&close_all_units);
  return *the_console;
}

TextUnit& open_printer(std::string_view title) {
  // Closing first delivers the earlier job, which emplace would otherwise destroy undelivered.
  if (the_printer) close_unit(the_printer->unit);
  the_printer.emplace(title);
  return the_printer->unit;
}

void close_unit(TextUnit& unit) {
  unit.finish_line();
  // Units are told apart by address: any other than the open printer only has its line finished.
  if (!the_printer || &unit != &the_printer->unit) return;
  const std::string job = the_printer->job.take();
  const std::string title = std::move(the_printer->title);
  the_printer.reset();  // disconnected before the job goes, so a failure cannot close it twice
  hand_over(job, title);
}

void close_all_units() {
  if (the_printer) close_unit(the_printer->unit);
  if (the_console) the_console->output().finish_line();
  // Comes last because delivering the printer's job above may add a notice.
  repeat_notices_at_the_end();
}

}  // namespace purlin
