#include "app/session.h"

#include <unistd.h>

#include <utility>

#include "runtime/printable.h"
#include "runtime/signals.h"
#include "runtime/termination.h"

namespace purlin {

void PrintoutNotices::give(const std::string& line) {
  given_.push_back(printable(line));  // a print server's names and words, its control characters escaped
  const std::string& shown = given_.back();
  if (held_) return;
  write_to_standard_error(shown + "\n");
  seen_ = given_.size();
}

void PrintoutNotices::show_held() {
  std::string lines;
  for (std::size_t i = seen_; i < given_.size(); ++i) lines += given_[i] + "\n";
  if (!lines.empty()) write_to_standard_error(lines);
}

void PrintoutNotices::repeat_at_the_end() {
  if (!held_) return;
  std::string lines;
  for (const std::string& line : given_) lines += "\r\n" + line;
  if (!lines.empty()) write_to_standard_error(lines + "\r\n");
  given_.clear();
  seen_ = 0;
}

Session::Session(ConsoleDevices devices)
    : console_(std::move(devices)),
      notices_(console_.output_is_terminal() && ::isatty(STDERR_FILENO) == 1) {}

TextUnit& Session::open_printer(std::string_view title) {
  if (printer_) close_unit(printer_->unit());
  printer_.emplace(title);
  return printer_->unit();
}

void Session::close_unit(TextUnit& unit) {
  if (!printer_ || &unit != &printer_->unit()) {
    unit.finish_line();
    return;
  }
  close_printer();
  end_if_signalled();  // a signal during the delivery: the printout is kept, and the run ends
}

void Session::close_printer() {
  // Disconnected before its notice is given, so that nothing can close it twice.
  std::optional<std::string> notice = printer_->close();
  printer_.reset();
  if (notice) notices_.give(*notice);
}

void Session::close_all_units() {
  if (printer_) close_printer();
  console_.output().finish_line();
  notices_.repeat_at_the_end();
  end_if_signalled();  // only once every unit is closed and every notice given
}

}  // namespace purlin
