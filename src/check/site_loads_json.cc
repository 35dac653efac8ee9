/*
 * Turns the site's wind and snow, as the check derived them, into JSON objects whose keys keep the
 * order they are written in. Site inputs pass through given(), loads per m2 through
 * CheckUnits::area, and coefficients go out unconverted.
 */
#include "check/site_loads_json.h"

#include "record/json_number.h"

namespace purlin {
namespace {

/// A value as it was given (a single), as a JSON number.
double given(double value) { return as_json_number(static_cast<float>(value)); }

const char* rain_on_snow_name(RainOnSnow why) {
  switch (why) {
    case RainOnSnow::applies: return "applies";
    case RainOnSnow::heavy_snow_area: return "heavy-snow area";
    case RainOnSnow::shallow: return "depth below 15 cm";
    case RainOnSnow::steep: return "slope above 15 degrees";
    case RainOnSnow::short_roof: return "roof length below 10 m";
    // Leaves the switch for the return below, which also serves a value outside the enumerators.
    case RainOnSnow::no_roof_length: break;
  }
  return "roof length not given";
}

// With `pressure` true, cpe_0 and gpe must be set, as they are dereferenced untested.
nlohmann::ordered_json sign_json(const WindSign& sign, const CheckUnits& u, bool pressure) {
  nlohmann::ordered_json j{{"cpe", sign.cpe}, {"cpi", sign.cpi}, {"cf", sign.cf}, {"w", u.area(sign.w)}};
  if (pressure) {
    j["cpe_0"] = *sign.cpe_0;
    j["gpe"] = *sign.gpe;
  }
  return j;
}

}  // namespace

nlohmann::ordered_json wind_json(const WindSite& site, const WindOnRoofing& w, const CheckUnits& u) {
  // A pressure left out stays as a null "pressure" key, while the plan's keys below are then
  // absent.
  nlohmann::ordered_json j{{"v0", given(site.v0)},
                           {"terrain", terrain_name(site.terrain)},
                           {"height_m", given(site.height_m)},
                           {"er", w.er},
                           {"q_bar", u.area(w.q_bar)},
                           {"zone", zone_name(site.zone)},
                           {"closure", closure_name(site.closure)},
                           {"roof", roof_name(site.roof)},
                           {"suction", sign_json(w.suction, u, false)},
                           {"pressure", w.pressure ? sign_json(*w.pressure, u, true) : nlohmann::ordered_json()}};
  // Relies on zone_a_m being set only for a site with a plan.
  if (w.zone_a_m) {
    j["plan_m"] = {given(site.plan->a_m), given(site.plan->b_m)};
    j["a_prime_m"] = *w.zone_a_m;
  }
  return j;
}

nlohmann::ordered_json snow_json(const SnowFromDepth& s, double mu_b, const CheckUnits& u) {
  // "load" is before mu_b, which check_purlin applies in each snow case; with kgf units 980.665
  // N/m2 is written as 100.
  return {{"depth_cm", given(s.depth_cm)},
          {"depth_counted_cm", given(s.counted_cm)},
          {"unit", given(s.unit)},
          {"sn", u.area(s.sn)},
          {"mu_b", mu_b},
          {"alpha", s.alpha},
          {"dr", s.dr ? nlohmann::ordered_json(*s.dr) : nlohmann::ordered_json()},
          {"rain_on_snow", rain_on_snow_name(s.rain)},
          {"load", u.area(s.load())}};
}

}  // namespace purlin
