#pragma once

#include <string>
#include <string_view>

#include "runtime/outcome.h"

/// Delivering a printout to the print system: the closed printer unit's bytes become one
/// print job. This is the part of the program that uses CUPS and cairo; the program loads it
/// only when it prints (see printout.h).
namespace purlin {

/// How long the print server may take over one printout, in all: PURLIN_PRINT_TIMEOUT seconds
/// (a whole number from 1 to 3600), else 30.
double print_server_wait_seconds();

/// Hands `job` (code page 932 with carriage control, as the printer unit wrote it) to the
/// print queue the print system chooses, titled with `title` (code page 932, trailing blanks
/// ignored). A queue without a driver receives the bytes as they are; any other queue receives
/// them typeset as PDF, as a line printer would print them. PURLIN_PRINT=raw or pdf overrides
/// the choice. Done when the server accepted the job, else why it did not.
Outcome<Done> deliver_job(std::string_view job, std::string_view title);

/// The PDF a printout of `job` would be, on the sheet `paper` names (a name the system's paper
/// library knows, such as "a4" or "letter"; empty: the system's paper setting, /etc/papersize or
/// PAPERSIZE, else A4), titled as a print job is; or why it could not be made.
Outcome<std::string> typeset_job(std::string_view job, std::string_view title,
                                 std::string_view paper);

}  // namespace purlin
