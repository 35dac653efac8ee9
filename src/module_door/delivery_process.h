#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "module_entries/module_entries.h"
#include "runtime/outcome.h"

/// One delivery to the print system in a process of its own, so that the bound on its time holds
/// however the print server answers: a server that trickles its answer byte by byte keeps the
/// print system's library waiting, but not the program, which ends that process at the bound.
namespace purlin {

/// How long one delivery may take, in all: PURLIN_PRINT_TIMEOUT seconds (a whole number from 1
/// to 3600), else 30.
double print_wait_seconds();

/// What is told while a delivery runs: `waiting` once it has taken about a second, `done` when it
/// has ended after that.
struct DeliveryWatch {
  std::function<void()> waiting;
  std::function<void()> done;
};

/// What became of a printout handed to the print system.
struct DeliveryReport {
  Outcome<Done> delivered;
  std::optional<std::string> pdf;  // the PDF the job was typeset as, when it was
};

/// Delivers `job` through the module's `entry` in a forked process, given up after `seconds`.
DeliveryReport deliver_in_own_process(PurlinPrintEntry entry, std::string_view job,
                                      std::string_view title, double seconds,
                                      const DeliveryWatch& watch);

}  // namespace purlin
