#pragma once

#include <optional>
#include <string>

#include "check/purlin_check.h"
#include "command_options/command_options.h"

/// The options of the loads from the site, as `check` and `select --dead` take them: the wind on
/// roofing members from V0, the terrain, the height, the zone and the closure, and the snow from
/// its depth, with the deflection limit of the design snow.
namespace purlin {

/// The site's options, as typed.
struct SiteLoadOptions {
  std::optional<std::string> v0, terrain, height, zone, closure, roof, plan;
  std::optional<std::string> snow_depth, snow_unit, roof_length, snow_limit;
  bool snow_removal = false;
};

/// Declares them on a command.
void declare_site_loads(CommandOptions& options, SiteLoadOptions& typed);

/// The first of them that was given; null when none was.
const OptionSpec* site_option_given(const SiteLoadOptions& typed);

/// What the rest of the check says that the site's options are read against.
struct SiteBasis {
  bool snow_typed = false, wind_typed = false;  // --snow, --wind
  bool heavy_snow = false;
  double slope = 0;
  double limit = 200;  // --limit: the design snow's deflection limit unless --snow-limit
};

/// Sets the site's wind and snow and the snow's deflection limit of `input` from the options;
/// a usage error is thrown as UsageError.
void apply_site_loads(const SiteLoadOptions& typed, const SiteBasis& basis, CheckInput& input);

}  // namespace purlin
