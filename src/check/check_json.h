#pragma once

#include <string>

#include "check/check_sheet.h"
#include "check/purlin_check.h"

/// The check as one JSON object, for programs: what the sheet says, as numbers.
namespace purlin {

/// The check's result as the JSON of `purlin check`: the inputs as given, the units, the
/// section's properties, every case, the deflection, the result and what is not checked; loads,
/// moments and stresses in the units asked, deflections in cm.
std::string check_json(const CheckInput& input, const CheckResult& result);

}  // namespace purlin
