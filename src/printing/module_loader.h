#pragma once

#include <string>
#include <string_view>

#include "chart/chart_plan.h"
#include "printing/module_contract.h"
#include "runtime/outcome.h"

/// The program's one door to the printing module, loaded on its first use from the one place
/// fixed when the program was built: its entry that prints, and the PDFs and charts it makes.
namespace purlin {

/// The module's entry that prints a job (see print_job in print_server), or why there is none.
Outcome<PurlinPrintEntry> module_print_entry();

/// The PDF document a printout of `job` would be, on the sheet `paper` names ("a4", "letter",
/// or empty for the system's paper setting), set by the printing module's typesetter.
Outcome<std::string> typeset_printout(std::string_view job, std::string_view title,
                                      const std::string& paper);

/// The file of the load–span chart `plan` in `format`, drawn by the printing module.
Outcome<std::string> draw_chart_file(const ChartPlan& plan, ChartFormat format);

/// The PDF of the calculation document `document`, typeset by the printing module.
Outcome<std::string> typeset_document(const CalculationDocument& document);

/// The xlsx file of `workbook`, made in `folder` by the printing module (which alone links the
/// workbook's library and the compression it brings).
Outcome<std::string> write_workbook(const Workbook& workbook, const std::string& folder);

}  // namespace purlin
