/*
 * Joins the steps from a printer job to a PDF: the paper name becomes a sheet, the job's bytes
 * become printed pages, and typeset_pdf sets those under the converted title. A paper that cannot
 * be resolved ends the work before anything is printed.
 */
#include "typesetting/typeset_job.h"

#include <paper.h>

#include <cstdlib>
#include <memory>

#include "codepage/cp932.h"
#include "runtime/printable.h"
#include "typesetting/line_printer.h"

namespace purlin {
namespace {

/// The system's paper library, for as long as the object lives.
struct PaperLibrary {
  PaperLibrary() { paperinit(); }
  ~PaperLibrary() { paperdone(); }
  PaperLibrary(const PaperLibrary&) = delete;
  PaperLibrary& operator=(const PaperLibrary&) = delete;
};

/// The sheet a paper name stands for, from the system's paper library.
Outcome<Sheet> sheet_named(std::string_view paper, std::string& warning) {
  // Stays open across the lookups below; the sizes are copied into a Sheet before it closes on
  // return.
  PaperLibrary library;
  if (!paper.empty()) {
    const struct paper* size = paperinfo(std::string(paper).c_str());
    // A name the caller asked for must exist, whereas an unknown system setting further down only
    // warns and falls back to A4.
    if (size == nullptr) return Failure{"the paper " + std::string(paper) + " is not one the system knows"};
    return Sheet{paperpswidth(size), paperpsheight(size)};
  }
  std::unique_ptr<char, decltype(&std::free)> system_paper(systempapername(), std::free);
  if (system_paper == nullptr) return a4_sheet;
  const struct paper* size = paperinfo(system_paper.get());
  if (size != nullptr) return Sheet{paperpswidth(size), paperpsheight(size)};
  warning = "the system's paper setting (PAPERSIZE or /etc/papersize) '" + printable(system_paper.get()) +
            "' names no paper the system knows; A4 is used";
  return a4_sheet;
}

}  // namespace

// Blanks are cut before decoding, which cannot split a character: the second byte of a double-byte
// one is never 0x20 in code page 932.
std::string printout_title(std::string_view title) {
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  if (title.empty()) return "purlin";
  return utf8_of_cp932(title);
}

Outcome<std::string> typeset_job_on(std::string_view job, std::string_view title, Sheet sheet) {
  return typeset_pdf(print_on_line_printer(job), sheet, printout_title(title));
}

Outcome<std::string> typeset_job(std::string_view job, std::string_view title,
                                 std::string_view paper, std::string& warning) {
  Outcome<Sheet> sheet = sheet_named(paper, warning);
  if (!sheet) return Failure{sheet.reason()};
  return typeset_job_on(job, title, *sheet);
}

}  // namespace purlin
