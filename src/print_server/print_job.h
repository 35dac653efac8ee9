#pragma once

#include <functional>
#include <string_view>

#include "runtime/outcome.h"

/// One printout given to the print server as a print job. This room and the typesetting are the
/// parts of the program that use CUPS and cairo; the program loads them, as its printing module,
/// only when it prints or draws (see printing/module_loader.h).
namespace purlin {

/// Hands `job` (code page 932 with carriage control, as the printer unit wrote it) to the
/// print queue the print system chooses, titled with `title` (code page 932, trailing blanks
/// ignored), within `seconds`. A queue without a driver receives the bytes as they are; any
/// other queue receives them typeset as PDF, as a line printer would print them, and
/// `typeset` is given the PDF before it is sent. PURLIN_PRINT=raw or pdf overrides the choice.
/// Done when the server confirmed that it holds the whole job, else why not.
Outcome<Done> print_job(std::string_view job, std::string_view title, double seconds,
                        const std::function<void(std::string_view pdf)>& typeset);

}  // namespace purlin
