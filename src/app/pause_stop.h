#pragma once

#include "console/console.h"

/// The pause and the stop: they talk to the user straight through the screen, outside the
/// console unit's records.
namespace purlin {

/// Waits for the user's answer: a blank line goes on; a longer answer is run as a command
/// first. Trailing blanks and tabs are removed; an answer of a single byte counts as blank. A
/// command longer than 128 bytes is never run, not even in part: the pause says so and asks
/// again.
void pause(Console& console);

/// The normal end: "Stop - Program terminated.", every unit closed, exit status 0.
[[noreturn]] void stop(Console& console);

}  // namespace purlin
