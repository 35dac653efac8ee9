/*
 * Carries one printout from its bytes to the print queue under a single time bound and an optional
 * give-up flag. The queue is found first, since it settles the format and the sheet; raw bytes are
 * sent as they are, and a PDF is typeset and shown to the caller before it is sent.
 */
#include "print_server/print_job.h"

#include <cstdlib>
#include <optional>

#include "print_server/print_destination.h"
#include "runtime/monotonic_clock.h"
#include "typesetting/typeset_job.h"

namespace purlin {
namespace {

/// How this run wants the job delivered, when it says.
std::optional<DocumentFormat> format_chosen() {
  const char* choice = std::getenv("PURLIN_PRINT");
  // A string_view must not be built from a null pointer, so an unset variable reads as empty.
  std::string_view wanted = choice != nullptr ? choice : "";
  if (wanted == "raw") return DocumentFormat::raw;
  if (wanted == "pdf") return DocumentFormat::pdf;
  return std::nullopt;
}

Sheet sheet_of(PrintDestination& destination) {
  Sheet sheet = a4_sheet;  // when the queue names no media
  // On false the sizes are untouched, so A4 stays.
  destination.default_media(sheet.width, sheet.height);
  return sheet;
}

}  // namespace

Outcome<Done> print_job(std::string_view job, std::string_view title, DeliveryBound bound,
                        const DeliveryTold& told) {
  // The clock starts here, so typesetting uses up the same seconds as the sending.
  auto found = PrintDestination::find(monotonic_seconds() + bound.seconds, bound.given_up);
  if (!found) return Failure{found.reason()};
  PrintDestination& destination = **found;
  DocumentFormat format = format_chosen().value_or(
      destination.is_raw_queue() ? DocumentFormat::raw : DocumentFormat::pdf);
  const std::string name = printout_title(title);
  if (format == DocumentFormat::raw) return destination.send(job, format, name, told.cancelled);
  Outcome<std::string> pdf = typeset_job_on(job, title, sheet_of(destination));
  if (!pdf) return Failure{pdf.reason()};
  told.typeset(*pdf);
  return destination.send(*pdf, format, name, told.cancelled);
}

}  // namespace purlin
