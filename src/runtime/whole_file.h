#pragma once

#include <string>
#include <string_view>

#include "runtime/outcome.h"

/// Files written as the shell's `>` writes them, but whole or not at all.
namespace purlin {

/// Writes `bytes` as the file `path` (standard output, "-", is the caller's to write):
/// - the name of a device, a FIFO or a file descriptor (/dev/null, /dev/full, /dev/stdout,
///   /proc/self/fd/N), or any name under /proc: written straight into it, never renamed over;
/// - a folder: refused, "it is a folder";
/// - a symbolic link: what it finally points at, written as below (a link to nothing makes it);
/// - a regular file, or no file: a new file beside it under a short name of its own, renamed over
///   it when complete, so a failure, or an ending signal, leaves any old file as it was and no
///   part of the new one. It takes the old file's mode, and its owner where the system allows;
///   other hard links to the old file keep the old contents.
/// Why not, as "cannot write PATH: ..." with the path's control characters escaped.
Outcome<Done> write_whole_file(const std::string& path, std::string_view bytes);

/// Writes `bytes` into a new file `path` that must not exist yet: under a name of its own
/// beside it first, given the name only when whole, so no part of it ever stands under `path`.
/// False, with errno, when the name is taken (EEXIST) or the file could not be written whole;
/// nothing is left behind then.
bool write_new_file(const std::string& path, std::string_view bytes, unsigned mode);

}  // namespace purlin
