#pragma once

#include <string>

#include "calc/load_calculation.h"
#include "check/purlin_check.h"

/// The calculation sheet of one purlin's check: its records in Japanese, as the printer receives
/// them (code page 932, with line ends and page feeds), in the units asked.
namespace purlin {

/// The values of the check as they were given, for the sheet to say them as typed.
struct CheckEcho {
  std::string section;       // the designation as typed, in code page 932
  std::string span, spacing, slope, dead, snow, wind, limit;  // as used; empty when not given
  std::string table_stress;  // "1600" or "1400" with --stress; empty for SSC400
  LoadUnits units = LoadUnits::kgf;
  std::string section_utf8;  // the designation in UTF-8
};

/// The sheet's records: the design conditions, the section's properties with its width-thickness
/// ratios, the loads, the check of the stresses a case a row, the deflection, the sag rods, the
/// result, and what the check does not cover.
std::string check_sheet(const CheckInput& input, const CheckResult& result, const CheckEcho& echo);

}  // namespace purlin
