#include "printing/print_or_keep.h"

#include <cstdlib>
#include <ctime>

#include "codepage/cp932.h"
#include "record/carriage_control.h"
#include "runtime/printable.h"
#include "runtime/signals.h"
#include "printing/module_loader.h"
#include "printing/unprinted_store.h"

namespace purlin {
namespace {

/// Only the line and page controls of an opened and closed printer: no page to print.
bool holds_nothing(std::string_view job) {
  return job.find_first_not_of(carriage_control_bytes) == std::string_view::npos;
}

}  // namespace

std::optional<std::string> print_or_keep(std::string_view job, std::string_view title) {
  if (holds_nothing(job)) return std::nullopt;
  // From the delivery to the printout kept, an ending signal is only recorded: nothing is lost.
  SignalsRecorded signals;
  DeliveryReport report = deliver_printout(job, title);
  if (report.delivered) return std::nullopt;
  std::string notice = "purlin: the printout was not printed: " + report.delivered.reason();
  // PURLIN_PRINT=pdf asks for the typeset PDF, so a printout nothing took is kept as one too.
  const char* form = std::getenv("PURLIN_PRINT");
  if (!report.pdf && form != nullptr && std::string_view(form) == "pdf")
    if (Outcome<std::string> pdf = typeset_printout(job, title, "")) report.pdf = std::move(*pdf);
  // The PDF when the job was typeset, else the printer's own bytes.
  const std::string_view document = report.pdf ? std::string_view(*report.pdf) : job;
  Outcome<std::string> kept =
      keep_unprinted(document, report.pdf ? KeptForm::pdf : KeptForm::printer_bytes,
                     utf8_of_cp932(title), std::time(nullptr));
  return notice + (kept ? "; it is kept in " + shell_quoted(*kept) : "; it could not be kept either: " + kept.reason());
}

}  // namespace purlin
