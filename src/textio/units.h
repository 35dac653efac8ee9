#pragma once

#include "textio/console.h"
#include "textio/text_unit.h"

/// The program's connected units: the console for the whole run, and a printer unit from each
/// opening of "PRN" to its closing.
namespace purlin {

/// Connects the console; called once at start. The units are closed when the program ends.
Console& open_console();

/// Makes a fresh printer unit, whose records go to the system's print spooler as one job.
/// Opening cannot fail: without a spooler the printout is lost, as on a printer switched off.
TextUnit& open_printer();

/// Finishes the unit's line; the printer unit is also disconnected and its job handed over.
void close_unit(TextUnit& unit);

/// Closes every connected unit, the printer first and the console last.
void close_all_units();

}  // namespace purlin
