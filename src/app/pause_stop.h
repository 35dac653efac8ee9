#pragma once

#include "app/session.h"
#include "console/console.h"

/// The pause and the stop: they talk to the user straight through the screen, outside the
/// console unit's records.
namespace purlin {

/// Waits for the user's answer: a blank line goes on; a longer answer is run as a command
/// first. Trailing blanks and tabs are removed; an answer of a single byte counts as blank. A
/// command longer than 128 bytes is never run, not even in part: the pause says so and asks
/// again. The screen, and the notices held on it, have then been answered.
void pause(Session& session);

/// The normal end's message, "Stop - Program terminated."; the program then ends with exit
/// status 0, every unit closed.
void stop(Console& console);

}  // namespace purlin
