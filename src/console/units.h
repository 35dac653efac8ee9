#pragma once

#include <string_view>

#include "console/console.h"
#include "record/text_unit.h"

/// The program's connected units: the console for the whole run, and a printer unit from each
/// opening of "PRN" to its closing.
namespace purlin {

/// Connects the console to standard input and output, or to `devices`; called once at start.
/// The units are closed when the program ends.
Console& open_console();
Console& open_console(ConsoleDevices devices);

/// Makes a fresh printer unit. Its records are collected as one print job titled `title` (the
/// section name), which the print system is given when the unit is closed. Opening cannot fail.
TextUnit& open_printer(std::string_view title);

/// Finishes the unit's line; the printer unit is also disconnected and its job handed over. A
/// job that cannot be delivered is kept as a file and a notice says so (see print_notices.h);
/// the dialog goes on.
void close_unit(TextUnit& unit);

/// Closes every connected unit, the printer first and the console last, and gives the
/// session's notices again where they are held for the screen.
void close_all_units();

}  // namespace purlin
