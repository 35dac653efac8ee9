#pragma once

#include <string>
#include <vector>

#include "calc/load_calculation.h"
#include "check/purlin_check.h"

/// The calculation sheet of one purlin's check: its records in Japanese, as the printer receives
/// them (code page 932, with line ends and page feeds), in the units asked.
namespace purlin {

/// The values of the check as they were given, written as typed: the shortest decimal that
/// reads back as the value (the span with 2 decimals at least: "4.50"); empty when not given.
struct GivenTexts {
  std::string span, spacing, slope, dead, snow, wind, limit;
  std::string table_stress;  // "1600" or "1400" with a table's stress; empty for SSC400
};
GivenTexts given_texts(const CheckInput& input);

/// The character set a sheet's lines are written in: Shift-JIS (code page 932, its powers as
/// L^2 and kg/m^2) or UTF-8 (L², kg/m²).
enum class SheetCharset { shift_jis, utf8 };

/// The sheet's lines, without line ends, in `charset`: what a writer of text turns into its
/// lines, whatever their ends.
std::vector<std::string> check_sheet_lines(const CheckInput& input, const CheckResult& result, SheetCharset charset);

/// The sheet as UTF-8 text, each line ended by LF.
std::string check_sheet_utf8_text(const CheckInput& input, const CheckResult& result);

/// The sheet's records: the design conditions, the section's properties with its width-thickness
/// ratios, the loads, the check of the stresses a case a row, the deflection, the sag rods, the
/// result, and what the check does not cover.
std::string check_sheet(const CheckInput& input, const CheckResult& result);

}  // namespace purlin
