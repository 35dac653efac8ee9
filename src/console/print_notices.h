#pragma once

#include <string>

#include "module_door/delivery_process.h"

/// What the person at the console is told of printing: a notice for each printout that was not
/// printed, and a line while a delivery waits for the print server.
namespace purlin {

/// How notices are given, decided when the console is connected. Held: standard output and
/// standard error are a terminal, where the next clear of the screen would wipe a notice
/// before anyone could read it; a notice is then shown right after each clear, above the next
/// screen, until an answer has been read on that screen, and every notice of the session is
/// given again when it ends. Otherwise each notice is one line on standard error, written at
/// once.
void hold_notices_for_the_screen(bool held);

/// Gives the notice `line` (without its line end).
void give_notice(const std::string& line);

/// Shows the notices held for the screen; the dialog calls it after each clear.
void show_held_notices();

/// The screen that showed the held notices has been answered: they are not shown again.
void held_notices_were_seen();

/// Gives every notice of the session again, when notices are held for the screen; called as the
/// program ends.
void repeat_notices_at_the_end();

/// At a terminal on standard error, a line that says the program is waiting for the print
/// server, erased when the wait is over; elsewhere, nothing.
DeliveryWatch waiting_line_on_the_terminal();

}  // namespace purlin
