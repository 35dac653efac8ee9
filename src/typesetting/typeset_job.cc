#include "typesetting/typeset_job.h"

#include <paper.h>

#include <cstdlib>
#include <memory>

#include "codepage/cp932.h"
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
Outcome<Sheet> sheet_named(std::string_view paper) {
  PaperLibrary library;
  std::unique_ptr<char, decltype(&std::free)> system_paper(nullptr, std::free);
  std::string name(paper);
  if (name.empty()) {
    system_paper.reset(systempapername());
    if (system_paper == nullptr) return a4_sheet;
    name = system_paper.get();
  }
  const struct paper* size = paperinfo(name.c_str());
  if (size == nullptr) return Failure{"the paper " + name + " is not one the system knows"};
  return Sheet{paperpswidth(size), paperpsheight(size)};
}

}  // namespace

std::string printout_title(std::string_view title) {
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  if (title.empty()) return "purlin";
  return utf8_of_cp932(title);
}

Outcome<std::string> typeset_job_on(std::string_view job, std::string_view title, Sheet sheet) {
  return typeset_pdf(print_on_line_printer(job), sheet, printout_title(title));
}

Outcome<std::string> typeset_job(std::string_view job, std::string_view title,
                                 std::string_view paper) {
  Outcome<Sheet> sheet = sheet_named(paper);
  if (!sheet) return Failure{sheet.reason()};
  return typeset_job_on(job, title, *sheet);
}

}  // namespace purlin
