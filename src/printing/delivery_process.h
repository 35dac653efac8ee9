#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/outcome.h"

/// One delivery to the print system in a process of its own, so that the bound on its time holds
/// however the print server answers: a server that trickles its answer byte by byte keeps the
/// print system's library waiting, but not the program, which ends that process at the bound.
namespace purlin {

/// How long one delivery may take, in all: PURLIN_PRINT_TIMEOUT seconds (a whole number from 1
/// to 3600), else 30.
double print_wait_seconds();

/// What became of a printout handed to the print system.
struct DeliveryReport {
  Outcome<Done> delivered;
  std::optional<std::string> pdf;  // the PDF the job was typeset as, when it was
};

/// Hands `job` (code page 932 with carriage control, as the printer unit wrote it) to the print
/// system, titled `title` (the section name, code page 932): through the printing module's
/// entry, in a process of its own, given up after print_wait_seconds() or at an ending signal
/// (see SignalsRecorded): the process is then told to give up too, and given a moment to cancel
/// a job it left at the server in part and to say so, which the reason then says as well. A
/// delivery that takes more than a second says so on a terminal on standard error until it
/// ends. Done when the print server confirmed it holds the whole job, however late that word is
/// read; else why not, with the PDF the job was typeset as.
DeliveryReport deliver_printout(std::string_view job, std::string_view title);

}  // namespace purlin
