#pragma once

/// The process's standard streams at its start.
namespace purlin {

/// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that none of them can
/// be handed to a file or a connection the program opens later, where a library's message to
/// standard error would land. A stream that was closed stays one that nobody reads.
void open_closed_standard_streams();

}  // namespace purlin
