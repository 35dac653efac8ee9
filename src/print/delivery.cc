/*
 * A job is sent to the print destination either as its raw bytes or typeset as a PDF. The
 * environment's choice comes first, then the kind of queue, and PDF is the default. An empty
 * string returned means success, anything else is the reason for failure, and the destination gets
 * its deadline before any other work starts.
 */
#include "print/delivery.h"

#include <cstdlib>

#include "codepage/cp932.h"
#include "print/line_printer.h"
#include "print/pdf_typesetter.h"
#include "print/print_destination.h"

namespace purlin {
namespace {

/// The queue's title for the job, in UTF-8.
std::string job_title(std::string_view title) {
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  if (title.empty()) return "purlin";
  // Room for the worst case, a one-byte half-width katakana that takes three bytes in UTF-8: a
  // 10-byte title gets 30, then shrinks to the length converted.
  std::string utf8(3 * title.size(), '\0');
  utf8.resize(Cp932Decoder().convert(title, utf8.data()));
  return utf8;
}

/// How this run wants the job delivered, when it says.
bool format_chosen(DocumentFormat& format) {
  const char* choice = std::getenv("PURLIN_PRINT");
  if (choice == nullptr) return false;
  std::string_view wanted = choice;
  if (wanted == "raw") format = DocumentFormat::raw;
  if (wanted == "pdf") format = DocumentFormat::pdf;
  // Any other value counts as no choice and leaves `format` as the caller set it.
  return wanted == "raw" || wanted == "pdf";
}

Sheet sheet_of(PrintDestination& destination) {
  Sheet sheet = a4_sheet;  // when the queue names no media
  destination.default_media(sheet.width, sheet.height);
  return sheet;
}

}  // namespace

std::string deliver_job(std::string_view job, std::string_view title) {
  PrintDestination destination(monotonic_seconds() + print_server_wait_seconds);
  if (!destination.found()) return destination.failure();
  DocumentFormat format = DocumentFormat::pdf;
  // The queue is asked only when the environment made no choice, so "pdf" there holds even for a
  // raw queue.
  if (!format_chosen(format) && destination.is_raw_queue()) format = DocumentFormat::raw;
  const std::string name = job_title(title);
  if (format == DocumentFormat::raw) {
    return destination.send(job, format, name) ? std::string() : destination.failure();
  }
  std::string failure;
  std::string pdf = typeset_pdf(print_on_line_printer(job), sheet_of(destination), name, failure);
  // An empty document stands for failed typesetting, and nothing is sent.
  if (pdf.empty()) return failure;
  return destination.send(pdf, format, name) ? std::string() : destination.failure();
}

}  // namespace purlin
