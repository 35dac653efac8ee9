/*
 * Turns a site's snow depth into a roof load. snow_from_depth limits the depth first, and the
 * counted depth then feeds the base load, the rain-on-snow conditions and α alike. dr and α are
 * worked out only when those conditions hold; otherwise dr stays empty and α stays 1.
 */
#include "site_loads/snow_from_depth.h"

#include <algorithm>
#include <cmath>

#include "site_loads/interpolation.h"

namespace purlin {

double snow_load(double unit, double depth_cm) { return unit * depth_cm; }

double counted_depth_cm(double depth_cm, bool snow_removal) {
  return snow_removal ? std::min(depth_cm, heavy_snow_depth_cm) : depth_cm;
}

double rain_on_snow_dr(double roof_length_m, double angle_deg) {
  const double at_2 = piecewise_linear({{10, 0.05}, {50, 0.14}}, roof_length_m);
  const double at_15 = piecewise_linear({{10, 0.01}, {50, 0.03}}, roof_length_m);
  // Length is resolved first, at both angles, then slope: 30 m gives 0.095 and 0.02, and 5.711°
  // lies 3.711/13 of the way between, so 0.0736.
  return piecewise_linear({{2, at_2}, {15, at_15}}, angle_deg);
}

double rain_on_snow_alpha(double dr, double mu_b, double depth_m) {
  // The divisor must be above zero; for snow_from_depth the 15 cm condition ensures that of the
  // depth.
  return std::max(1.0, 0.7 + std::sqrt(dr / (mu_b * depth_m)));
}

RainOnSnow rain_on_snow(bool heavy_snow, double depth_cm, double angle_deg, std::optional<double> roof_length_m) {
  if (heavy_snow) return RainOnSnow::heavy_snow_area;
  if (depth_cm < 15) return RainOnSnow::shallow;
  if (angle_deg > 15) return RainOnSnow::steep;
  // Tried after depth and slope, so a missing length is reported only where it would decide.
  if (!roof_length_m) return RainOnSnow::no_roof_length;
  return *roof_length_m < 10 ? RainOnSnow::short_roof : RainOnSnow::applies;
}

SnowFromDepth snow_from_depth(const SnowSite& site, bool heavy_snow, double angle_deg, double mu_b) {
  SnowFromDepth s;
  s.depth_cm = site.depth_cm;
  s.counted_cm = counted_depth_cm(site.depth_cm, site.snow_removal);
  s.unit = site.unit;
  s.sn = snow_load(site.unit, s.counted_cm);
  s.rain = rain_on_snow(heavy_snow, s.counted_cm, angle_deg, site.roof_length_m);
  if (s.rain == RainOnSnow::applies) {
    s.dr = rain_on_snow_dr(*site.roof_length_m, angle_deg);
    s.alpha = rain_on_snow_alpha(*s.dr, mu_b, s.counted_cm / 100);
  }
  return s;
}

}  // namespace purlin
