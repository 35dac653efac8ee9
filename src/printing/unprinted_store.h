#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "runtime/outcome.h"

/// Printouts the print system did not take, kept as files to print or send later, so that a
/// table that could not be printed is never lost.
namespace purlin {

/// What a kept printout holds: the printer's exact bytes, or the typeset PDF.
enum class KeptForm { printer_bytes, pdf };

/// The folder printouts are kept in: $XDG_DATA_HOME/purlin/unprinted, where XDG_DATA_HOME is
/// an absolute path, else ~/.local/share/purlin/unprinted.
Outcome<std::string> unprinted_folder();

/// Keeps `document` as a new file of the folder, made for it alone (its folders made as
/// needed), named by the local date and time `when` and the section name `title` (UTF-8), with
/// ".prn" for printer bytes and ".pdf" for a PDF: 20261221-091500-C-100x50x20x2.3.pdf. A name
/// already taken gets -2, -3, ... before its ending. The file's path, or why it could not be
/// kept; a file that could not be written whole is removed.
Outcome<std::string> keep_unprinted(std::string_view document, KeptForm form,
                                    std::string_view title, std::time_t when);

}  // namespace purlin
