/*
 * Computes the wind pressure on roofing for both signs. wind_on_roofing derives the velocity
 * pressure from terrain, height and wind speed, then multiplies it by the external minus the
 * internal coefficient, once for suction and once for pressure. The coefficient helpers are pure
 * lookups without shared state. The pressure result stays empty for a closed building below 10°,
 * so callers must test it before use.
 */
#include "site_loads/wind_on_roofing.h"

#include <algorithm>
#include <cmath>

#include "site_loads/interpolation.h"

namespace purlin {

const char* terrain_name(Terrain terrain) {
  // Indexed by the enumerator's value, so the names must keep the order of Terrain.
  static const char* const names[] = {"I", "II", "III", "IV"};
  return names[static_cast<int>(terrain)];
}

const char* zone_name(WindZone zone) {
  static const char* const names[] = {"general", "edge", "corner", "ridge-end"};
  return names[static_cast<int>(zone)];
}

const char* closure_name(Closure closure) { return closure == Closure::closed ? "closed" : "open"; }

const char* roof_name(RoofForm roof) { return roof == RoofForm::gable ? "gable" : "mono"; }

TerrainParameters terrain_parameters(Terrain terrain) {
  switch (terrain) {
    case Terrain::i: return {5, 250, 0.10};
    case Terrain::ii: return {5, 350, 0.15};
    case Terrain::iii:
    case Terrain::iv: break;  // the notice on roofing materials takes III's values for IV
  }
  return {5, 450, 0.20};
}

double wind_er(Terrain terrain, double height_m) {
  const TerrainParameters t = terrain_parameters(terrain);
  // Heights under Zb count as Zb: in terrain III a 3 m building gets the Er of a 5 m one.
  return 1.7 * std::pow(std::max(height_m, t.zb) / t.zg, t.alpha);
}

double wind_q_bar(double er, double v0) { return 0.6 * er * er * v0 * v0; }

double suction_cpe(WindZone zone, double angle_deg) {
  switch (zone) {
    case WindZone::general: return -2.5;
    case WindZone::edge: return -3.2;
    case WindZone::corner: return piecewise_linear({{10, -4.3}, {20, -3.2}}, angle_deg);
    case WindZone::ridge_end: break;
  }
  return piecewise_linear({{10, -3.2}, {20, -5.4}, {30, -3.2}}, angle_deg);
}

double pressure_cpe_0(double angle_deg) {
  return piecewise_linear({{10, 0}, {30, 0.2}, {45, 0.4}, {90, 0.8}}, angle_deg);
}

double pressure_gpe(Terrain terrain, double height_m) {
  const double low = terrain == Terrain::i ? 2.2 : terrain == Terrain::ii ? 2.6 : 3.1;
  const double high = terrain == Terrain::i ? 1.9 : terrain == Terrain::ii ? 2.1 : 2.3;
  // Terrain III at 8 m: 3.1 − 0.8·3/35 = 3.0314.
  return piecewise_linear({{5, low}, {40, high}}, height_m);
}

double internal_cpi(Closure closure, bool suction) {
  if (closure == Closure::closed) return suction ? 0 : -0.5;
  // Ĉpi is subtracted later, so a positive value deepens suction and a negative one adds to
  // pressure: an open building's corner at 10° gets −4.3 − 1.5 = −5.8.
  return suction ? 1.5 : -1.2;
}

namespace {

WindSign wind_sign(double q_bar, double cpe, double cpi) { return {cpe, cpi, cpe - cpi, q_bar * (cpe - cpi), {}, {}}; }

}  // namespace

WindOnRoofing wind_on_roofing(const WindSite& site, double angle_deg) {
  WindOnRoofing w;
  w.er = wind_er(site.terrain, site.height_m);
  w.q_bar = wind_q_bar(w.er, site.v0);
  // No coefficient below depends on this flag, since suction_cpe gives the same figures for both
  // roof forms.
  w.gable_as_mono = site.roof == RoofForm::gable && angle_deg <= 10;
  if (site.plan) w.zone_a_m = zone_length_a(std::min(site.plan->a_m, site.plan->b_m), site.height_m);
  w.suction = wind_sign(w.q_bar, suction_cpe(site.zone, angle_deg), internal_cpi(site.closure, true));
  // Below 10 degrees the notice lets the positive Cpe be left out. A closed building's pressure
  // (Ĉf +0.5 at most) cannot govern there; an open one's leeward opening alone still pushes.
  if (angle_deg < 10) {
    // The limit is strict: at exactly 10° a closed building is still checked, with Cpe 0 and Ĉf 0
    // − (−0.5) = 0.5.
    w.pressure_case = site.closure == Closure::closed ? PressureCase::left_out_below_10 : PressureCase::open_below_10;
    if (w.pressure_case == PressureCase::left_out_below_10) return w;
  }
  const double cpe_0 = pressure_cpe_0(angle_deg), gpe = pressure_gpe(site.terrain, site.height_m);
  w.pressure = wind_sign(w.q_bar, cpe_0 * gpe, internal_cpi(site.closure, false));
  w.pressure->cpe_0 = cpe_0;
  w.pressure->gpe = gpe;
  return w;
}

double zone_length_a(double plan_short_m, double height_m) {
  return std::min({plan_short_m, 2 * height_m, 30.0});
}

}  // namespace purlin
