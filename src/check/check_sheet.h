#pragma once

#include <string>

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

/// The sheet's records: the design conditions, the section's properties with its width-thickness
/// ratios, the loads, the check of the stresses a case a row, the deflection, the sag rods, the
/// result, and what the check does not cover.
std::string check_sheet(const CheckInput& input, const CheckResult& result);

}  // namespace purlin
