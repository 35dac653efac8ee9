#include "console/units.h"

#include <optional>
#include <string>
#include <utility>

#include "module_door/module_door.h"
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
  TextUnit unit;
};

std::optional<Console> the_console;
std::optional<PrinterConnection> the_printer;

void hand_over(const std::string& job, const std::string& title) {
  Outcome<Done> delivered = deliver_printout(job, title);
  if (!delivered)
    write_to_standard_error("purlin: the printout was not printed: " + delivered.reason() + "\n");
}

}  // namespace

Console& open_console() { return open_console(standard_console_devices()); }

Console& open_console(ConsoleDevices devices) {
  the_console.emplace(std::move(devices));
  set_close_units(&close_all_units);
  return *the_console;
}

TextUnit& open_printer(std::string_view title) {
  if (the_printer) close_unit(the_printer->unit);
  the_printer.emplace(title);
  return the_printer->unit;
}

void close_unit(TextUnit& unit) {
  unit.finish_line();
  if (!the_printer || &unit != &the_printer->unit) return;
  const std::string job = the_printer->job.take();
  const std::string title = std::move(the_printer->title);
  the_printer.reset();  // disconnected before the job goes, so a failure cannot close it twice
  hand_over(job, title);
}

void close_all_units() {
  if (the_printer) close_unit(the_printer->unit);
  if (the_console) the_console->output().finish_line();
}

}  // namespace purlin
