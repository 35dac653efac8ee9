#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/outcome.h"

/// Files written as the shell's `>` writes them, but whole or not at all.
namespace purlin {

/// Writes `bytes` as the file `path` (standard output, "-", is the caller's to write):
/// - the name of a device, a FIFO or a file descriptor (/dev/null, /dev/full, /dev/stdout,
///   /proc/self/fd/N), or any name under /proc: written straight into it, never renamed over;
/// - a folder: refused, "it is a folder";
/// - a symbolic link: what it finally points at, written as below (a link to nothing makes it);
///   more than 40 links on the way, or a loop of links, is refused as the system refuses it;
/// - a regular file, or no file: a new file beside it under a short name of its own, renamed over
///   it when complete, so a failure, or an ending signal (recorded meanwhile; the caller then
///   ends the run), leaves any old file as it was and no part of the new one. It takes the old file's mode, and its owner where the system allows;
///   other hard links to the old file keep the old contents.
/// Why not, as "cannot write PATH: ..." with the path's control characters escaped.
Outcome<Done> write_whole_file(const std::string& path, std::string_view bytes);

/// A new file written by write_new_file: its path, or why it was not written (EEXIST: every name
/// was taken).
struct NewFile {
  std::string path;  // with an error, the first name's path
  int error = 0;
};

/// Writes `bytes` with `mode` into a new file in `folder`, under a name of its own, and gives it,
/// once whole, the first of `names` not yet taken: no part of it ever stands under any of them,
/// no file is ever replaced, and nothing is left behind when it fails.
NewFile write_new_file(const std::string& folder, const std::vector<std::string>& names, std::string_view bytes,
                       unsigned mode);

}  // namespace purlin
