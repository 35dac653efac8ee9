#pragma once

#include <sys/types.h>

#include <initializer_list>

/// Starting and waiting for the programs the console hands work to: the print spooler and the
/// command interpreter of a pause. Programs are started directly, never through a shell line
/// of our own, and with default signal handling.
namespace purlin {

/// Starts `argv[0]`, looked for along PATH when it has no "/". `stdin_fd` and `stdout_fd`,
/// when not -1, become the child's standard input and output. Returns -1 when it cannot start.
pid_t start_program(const char* const* argv, int stdin_fd = -1, int stdout_fd = -1);

/// Waits until the child has ended; its status is not looked at.
void wait_for_program(pid_t child);

}  // namespace purlin
