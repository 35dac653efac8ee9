#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/outcome.h"

/// Delivering a printout to the print system: the closed printer unit's bytes become one
/// print job. This is the part of the program that uses CUPS and cairo; the program loads it
/// only when it prints or draws (see module_door.h).
namespace purlin {

/// Hands `job` (code page 932 with carriage control, as the printer unit wrote it) to the
/// print queue the print system chooses, titled with `title` (code page 932, trailing blanks
/// ignored), within `seconds`. A queue without a driver receives the bytes as they are; any
/// other queue receives them typeset as PDF, as a line printer would print them, and
/// `typeset` is given the PDF before it is sent. PURLIN_PRINT=raw or pdf overrides the choice.
/// Done when the server confirmed that it holds the whole job, else why not.
Outcome<Done> deliver_job(std::string_view job, std::string_view title, double seconds,
                          const std::function<void(std::string_view pdf)>& typeset);

/// The PDF a printout of `job` would be, on the sheet `paper` names (a name the system's paper
/// library knows, such as "a4" or "letter"; empty: the system's paper setting, /etc/papersize or
/// PAPERSIZE, else A4), titled as a print job is; or why it could not be made.
Outcome<std::string> typeset_job(std::string_view job, std::string_view title,
                                 std::string_view paper);

}  // namespace purlin
