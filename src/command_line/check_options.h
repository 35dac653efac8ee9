#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/load_calculation.h"
#include "check/check_sheet.h"
#include "check/purlin_check.h"
#include "command_options/command_options.h"
#include "command_line/site_options.h"

/// The options of a purlin's check on a real roof, as `check` takes them and `select` takes them
/// to choose by the check: the roof's loads, the sag rods and the bracing of the lower flange,
/// and the steel.
namespace purlin {

/// The check's own options, as typed.
struct CheckLoadOptions {
  std::optional<std::string> dead, snow, wind;
  bool heavy_snow = false, snow_guards = false;
  std::string sag_rods = "0";
  bool rods_brace_lower_flange = false;
  std::optional<std::string> lb, rod, purlins_per_rod, steel;
  SiteLoadOptions site;  // the wind and the snow from the site
};

extern const OptionSpec dead_option;

/// Declares them on a command, --dead as `dead` says it in the help.
void declare_check_loads(CommandOptions& options, CheckLoadOptions& typed, const OptionSpec& dead = dead_option);

/// The first of them that was given, --dead aside; null when none was.
const OptionSpec* check_option_given(const CheckLoadOptions& typed);

/// The number of sag rods given (0 when not), for a selection by the tables' reading.
int checked_sag_rods(const CheckLoadOptions& typed);

/// The deflection limit of a check, L/N, as `check` and `select --dead` both take it: a number
/// from 100 to 1000. (A lenient L/100 at most: a limit of L/1 would be no check.)
inline constexpr float least_check_limit = 100, most_check_limit = 1000;
double checked_check_limit(const OptionSpec& option, const std::string& text);
inline constexpr std::string_view takes_check_limit = "a number from 100 to 1000 (the deflection limit L/N)";

/// What the rest of a check is, as the command has already read it.
struct CheckBasis {
  double span_m = 0, spacing_m = 1, slope = 0;
  std::optional<float> table_stress;  // kg/cm2, from --stress
  double limit = 200;
  LoadUnits units = LoadUnits::kgf;
  bool self_weight = true;
};

/// The check of `section` the options ask for, with the values as they were given; a usage
/// error is thrown as UsageError.
CheckInput checked_check_input(const CheckLoadOptions& typed, const CheckBasis& basis, const LipChannel& section);


}  // namespace purlin
