/*
 * Turns the bytes of one printout into a print job, or into a PDF alone. For a job the queue is
 * found first, because its kind decides the format and its default media the sheet; raw bytes then
 * go out untouched, while a PDF is typeset, shown to the caller and sent. For a PDF alone no queue
 * is involved, and the sheet comes from the system's paper library. Both ways share the title and
 * the typesetting.
 */
#include "print_module/delivery.h"

#include <cstdlib>
#include <optional>

#include <paper.h>

#include <memory>

#include "codepage/cp932.h"
#include "print_module/line_printer.h"
#include "print_module/pdf_typesetter.h"
#include "print_module/print_destination.h"
#include "runtime/monotonic_clock.h"

namespace purlin {
namespace {

/// The queue's title for the job, in UTF-8.
std::string job_title(std::string_view title) {
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  // Blanks can be cut byte by byte: in code page 932 a 0x20 byte is never the second half of a
  // character. An empty or all-blank title gets this fixed name.
  if (title.empty()) return "purlin";
  return utf8_of_cp932(title);
}

/// How this run wants the job delivered, when it says.
std::optional<DocumentFormat> format_chosen() {
  const char* choice = std::getenv("PURLIN_PRINT");
  std::string_view wanted = choice != nullptr ? choice : "";
  if (wanted == "raw") return DocumentFormat::raw;
  if (wanted == "pdf") return DocumentFormat::pdf;
  return std::nullopt;
}

Sheet sheet_of(PrintDestination& destination) {
  Sheet sheet = a4_sheet;  // when the queue names no media
  // The result can go unread: on false the sizes are untouched and A4 stays.
  destination.default_media(sheet.width, sheet.height);
  return sheet;
}

/// The system's paper library, for as long as the object lives.
struct PaperLibrary {
  PaperLibrary() { paperinit(); }
  ~PaperLibrary() { paperdone(); }
  PaperLibrary(const PaperLibrary&) = delete;
  PaperLibrary& operator=(const PaperLibrary&) = delete;
};

/// The sheet a paper name stands for, from the system's paper library.
Outcome<Sheet> sheet_named(std::string_view paper) {
  PaperLibrary library;
  // systempapername returns memory from malloc, so it is released with free.
  std::unique_ptr<char, decltype(&std::free)> system_paper(nullptr, std::free);
  std::string name(paper);
  if (name.empty()) {
    system_paper.reset(systempapername());
    if (system_paper == nullptr) return a4_sheet;
    name = system_paper.get();
  }
  const struct paper* size = paperinfo(name.c_str());
  if (size == nullptr) return Failure{"the paper " + name + " is not one the system knows"};
  // Read while `library` is alive, since `size` points into data of the paper library.
  return Sheet{paperpswidth(size), paperpsheight(size)};
}

}  // namespace

Outcome<Done> deliver_job(std::string_view job, std::string_view title, double seconds,
                          const std::function<void(std::string_view pdf)>& typeset) {
  auto found = PrintDestination::find(monotonic_seconds() + seconds);
  if (!found) return Failure{found.reason()};
  PrintDestination& destination = **found;
  // Any value of PURLIN_PRINT but raw or pdf, unset included, leaves the choice to the queue.
  DocumentFormat format = format_chosen().value_or(
      destination.is_raw_queue() ? DocumentFormat::raw : DocumentFormat::pdf);
  const std::string name = job_title(title);
  if (format == DocumentFormat::raw) return destination.send(job, format, name);
  Outcome<std::string> pdf = typeset_pdf(print_on_line_printer(job), sheet_of(destination), name);
  if (!pdf) return Failure{pdf.reason()};
  // Comes before the send, so the caller has the PDF even when sending fails.
  typeset(*pdf);
  return destination.send(*pdf, format, name);
}

Outcome<std::string> typeset_job(std::string_view job, std::string_view title,
                                 std::string_view paper) {
  Outcome<Sheet> sheet = sheet_named(paper);
  if (!sheet) return Failure{sheet.reason()};
  return typeset_pdf(print_on_line_printer(job), *sheet, job_title(title));
}

}  // namespace purlin
