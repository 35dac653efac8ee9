#pragma once

#include <csignal>
#include <functional>
#include <string_view>

#include "runtime/outcome.h"

/// One printout given to the print server as a print job. This room and the typesetting are the
/// parts of the program that use CUPS and cairo; the program loads them, as its printing module,
/// only when it prints or draws (see printing/module_loader.h).
namespace purlin {

/// How long a delivery may go on: `seconds` from its start, and only while `given_up` (when
/// given) reads 0.
struct DeliveryBound {
  double seconds;
  const volatile sig_atomic_t* given_up = nullptr;
};

/// What a delivery tells on its way: the PDF it typeset, before it is sent, and what became of
/// a job the server was left holding in part, which is cancelled there.
struct DeliveryTold {
  std::function<void(std::string_view pdf)> typeset;
  std::function<void(std::string_view words)> cancelled;
};

/// Hands `job` (code page 932 with carriage control, as the printer unit wrote it) to the
/// print queue the print system chooses, titled with `title` (code page 932, trailing blanks
/// ignored), within `bound`. A queue without a driver receives the bytes as they are; any
/// other queue receives them typeset as PDF, as a line printer would print them.
/// PURLIN_PRINT=raw or pdf overrides the choice. Done when the server confirmed that it holds
/// the whole job, else why not.
Outcome<Done> print_job(std::string_view job, std::string_view title, DeliveryBound bound,
                        const DeliveryTold& told);

}  // namespace purlin
