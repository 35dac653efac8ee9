#pragma once

#include <string_view>

/// The process's standard streams at its start.
namespace purlin {

/// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that none of them can
/// be handed to a file or a connection the program opens later, where a library's message to
/// standard error would land. A stream that was closed stays one that nobody reads; a standard
/// output that was closed is remembered as closed (see write_standard_output).
void open_closed_standard_streams();

/// Whether standard output was closed when the program started (it is then /dev/null).
bool standard_output_closed_at_start();

/// Writes all of `bytes` to standard output; 0 when they were written, else the errno of the
/// failure. A standard output the program was started without takes nothing (EBADF), as a
/// command's output, or the dialog's screen, that reaches nobody is a failure to say.
int write_standard_output(std::string_view bytes);

}  // namespace purlin
