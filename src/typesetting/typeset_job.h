#pragma once

#include <string>
#include <string_view>

#include "typesetting/pdf_typesetter.h"
#include "runtime/outcome.h"

/// A printer job typeset as the PDF a printout of it would be.
namespace purlin {

/// A job's title as its PDF and its print queue show it: the section name (code page 932,
/// trailing blanks ignored) in UTF-8, or "purlin" for a blank one.
std::string printout_title(std::string_view title);

/// The PDF of `job` (code page 932 with carriage control, as the printer unit wrote it) as a
/// line printer would print it, on `sheet`, titled as printout_title says.
Outcome<std::string> typeset_job_on(std::string_view job, std::string_view title, Sheet sheet);

/// The same on the sheet `paper` names (a name the system's paper library knows, such as "a4" or
/// "letter"; empty: the system's paper setting, PAPERSIZE or /etc/papersize, else A4); or why it
/// could not be made. A system paper setting that is empty or names no paper the library knows
/// gives A4, and `warning` says so; otherwise it is left empty.
Outcome<std::string> typeset_job(std::string_view job, std::string_view title,
                                 std::string_view paper, std::string& warning);

}  // namespace purlin
