#pragma once

#include <sys/types.h>

/// Starting and waiting for the command interpreter of a pause. Programs are started directly,
/// never through a shell line of our own, and with default signal handling.
namespace purlin {

/// Starts `argv[0]`, looked for along PATH when it has no "/", with the program's standard
/// streams. Returns -1 when it cannot start.
pid_t start_program(const char* const* argv);

/// Waits until the child has ended; its status is not looked at.
void wait_for_program(pid_t child);

}  // namespace purlin
