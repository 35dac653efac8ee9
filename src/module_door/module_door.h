#pragma once

#include <string>
#include <string_view>

#include "chart/chart_plan.h"
#include "module_door/delivery_process.h"
#include "runtime/outcome.h"

/// The program's one door to the printing module: printouts delivered or typeset, and charts.
namespace purlin {

/// Hands `job` (code page 932 with carriage control, as the printer unit wrote it) to the print
/// system, titled `title` (the section name, code page 932), within print_wait_seconds(). The
/// printing module is loaded on the first call, from the one place fixed when the program was
/// built. Done when the print server confirmed it holds the whole job, else why not, with the
/// PDF the job was typeset as; see deliver_job for how a job is delivered.
DeliveryReport deliver_printout(std::string_view job, std::string_view title,
                                const DeliveryWatch& watch = {});

/// The PDF document a printout of `job` would be, on the sheet `paper` names ("a4", "letter",
/// or empty for the system's paper setting), set by the printing module's typesetter.
Outcome<std::string> typeset_printout(std::string_view job, std::string_view title,
                                      const std::string& paper);

/// The file of the load–span chart `plan` in `format`, drawn by the printing module.
Outcome<std::string> draw_chart_file(const ChartPlan& plan, ChartFormat format);

}  // namespace purlin
