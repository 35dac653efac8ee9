#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "printing/delivery_process.h"

/// The one way out of every printout: handed to the print system, or, when it is not taken,
/// kept as a file, with the notice that says so.
namespace purlin {

/// Delivers `job` (titled `title`, the section name in code page 932). A printout the print
/// system did not take is kept (see keep_unprinted): the PDF it was typeset as, else its exact
/// bytes. The notice, one line without its line end, says why it was not printed and where it
/// is kept, or that it could not be kept either; nothing when it was printed, or when it held
/// nothing to print and so was not sent. An ending signal meanwhile gives the delivery up and
/// lets the printout be kept: the caller then ends the run (end_if_signalled).
std::optional<std::string> print_or_keep(std::string_view job, std::string_view title);

}  // namespace purlin
