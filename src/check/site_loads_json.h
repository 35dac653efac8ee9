#pragma once

#include <nlohmann/json.hpp>

#include "check/check_units.h"
#include "check/purlin_check.h"

/// The loads from the site as the check's JSON gives them: the wind with both signs, and the snow
/// from its depth; area loads in the units asked.
namespace purlin {

/// `wind`: v0, terrain, height_m, er, q_bar, zone, closure, roof, suction and pressure (each
/// with cpe, cpi, cf and w; the pressure also cpe_0 and gpe; null when left out), and the plan's
/// a′ when it is given.
nlohmann::ordered_json wind_json(const WindSite& site, const WindOnRoofing& wind, const CheckUnits& units);

/// `snow`: depth_cm as given, depth_counted_cm, unit (N/m2 per cm), sn = R·D, mu_b, alpha, dr
/// (null when α does not apply), rain_on_snow (why α applies or not) and load = α·Sn.
nlohmann::ordered_json snow_json(const SnowFromDepth& snow, double mu_b, const CheckUnits& units);

}  // namespace purlin
