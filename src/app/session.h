#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "printing/printer_unit.h"
#include "record/text_unit.h"

/// What a dialog's run holds open: the console for the whole run, a printer unit from each
/// opening of "PRN" to its closing, and the notices of printouts that were not printed. The
/// program's entry makes one and hands it down; when the program ends, normally or after a
/// report, the entry closes its units through it.
namespace purlin {

/// The notices of printouts that were not printed. Held, when standard output and standard error
/// are a terminal, where the next clear of the screen would wipe a notice before anyone could
/// read it: a notice is then shown right after each clear, above the next screen, until an
/// answer has been read on that screen, and every notice of the session is given again when it
/// ends. Otherwise each notice is one line on standard error, written at once.
class PrintoutNotices {
 public:
  explicit PrintoutNotices(bool held) : held_(held) {}

  /// Gives the notice `line` (without its line end).
  void give(const std::string& line);
  /// Shows the notices held for the screen; the dialog calls it after each clear.
  void show_held();
  /// The screen that showed the held notices has been answered: they are not shown again.
  void were_seen() { seen_ = given_.size(); }
  /// Gives every notice of the session again, when they are held; as the program ends.
  void repeat_at_the_end();

 private:
  bool held_;
  std::vector<std::string> given_;
  std::size_t seen_ = 0;  // of `given_`, the notices shown on a screen that was answered
};

class Session {
 public:
  explicit Session(ConsoleDevices devices);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Console& console() { return console_; }
  PrintoutNotices& notices() { return notices_; }

  /// Makes a fresh printer unit whose job is titled `title` (the section name); opening cannot
  /// fail.
  TextUnit& open_printer(std::string_view title);
  /// Finishes the unit's line; the printer unit is also disconnected and its job handed over,
  /// and a printout that was not printed is given its notice. The dialog goes on, unless an
  /// ending signal came during the delivery: the run then ends (ProgramEnd).
  void close_unit(TextUnit& unit);
  /// Closes every unit still connected, the printer first and the console last, and gives the
  /// session's notices again where they are held; then ends the run if an ending signal came.
  void close_all_units();

 private:
  void close_printer();

  Console console_;
  std::optional<PrinterUnit> printer_;
  PrintoutNotices notices_;
};

}  // namespace purlin
