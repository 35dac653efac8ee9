#include "check/purlin_check.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "calc/load_calculation.h"
#include "check/check_units.h"

namespace purlin {
namespace {

/// A load case of the building law: its term, the factor of its snow (0: none), and whether it
/// holds wind with the pressure it then has (nothing: the wind is not given).
struct LoadCase {
  std::string name;
  Term term;
  double snow_factor;
  bool wind = false;
  std::optional<double> pressure;
};

/// The cases holding wind, of one snow factor: the typed wind's one case, or the site's suction
/// and, where it is not left out, its pressure.
void add_wind_cases(std::vector<LoadCase>& cases, const std::string& name, double snow_factor,
                    std::optional<double> typed_wind, const std::optional<WindOnRoofing>& site) {
  if (!site) {
    cases.push_back({name, Term::short_term, snow_factor, true, typed_wind});
    return;
  }
  cases.push_back({name + "-", Term::short_term, snow_factor, true, site->suction.w});
  if (site->pressure) cases.push_back({name + "+", Term::short_term, snow_factor, true, site->pressure->w});
}

/// The law's cases (Order, art. 82): long-term G; short-term G+S and G+W; in a heavy-snow area
/// also G+0.7S long-term and G+0.35S+W short-term. The wind typed (N/m2) or the site's.
std::vector<LoadCase> load_cases(bool heavy_snow, std::optional<double> typed_wind,
                                 const std::optional<WindOnRoofing>& site) {
  std::vector<LoadCase> cases{{"G", Term::long_term, 0, false, {}}};
  if (heavy_snow) cases.push_back({"G+0.7S", Term::long_term, 0.7, false, {}});
  cases.push_back({"G+S", Term::short_term, 1, false, {}});
  add_wind_cases(cases, "G+W", 0, typed_wind, site);
  if (heavy_snow) add_wind_cases(cases, "G+0.35S+W", 0.35, typed_wind, site);
  return cases;
}

/// The mid-span deflection of a simple beam under w (N/mm): 5 w L^4 / (384 E I).
double deflection(double w, double span_mm, double i_mm4) {
  return 5 * w * std::pow(span_mm, 4) / (384 * steel_e * i_mm4);
}

std::optional<MissingLoad> missing_load(const LoadCase& c, bool snow) {
  const bool no_snow = c.snow_factor > 0 && !snow, no_wind = c.wind && !c.pressure;
  if (no_snow && no_wind) return MissingLoad::snow_and_wind;
  if (no_snow) return MissingLoad::snow;
  if (no_wind) return MissingLoad::wind;
  return std::nullopt;
}

/// The largest ratio so far and what it belongs to; the first of equal ratios stands.
void consider(CheckResult& result, double ratio, const std::string& name, GoverningCheck check) {
  if (result.governing_case.empty() || ratio > result.max_ratio) {
    result.max_ratio = ratio;
    result.governing_case = name;
    result.governing_check = check;
  }
  if (!(ratio <= 1)) result.ok = false;
}

/// The deflections of a long-term case against L/limit, and of G+S, the design snow, against
/// L/snow-limit (shown only when it has none); the weak axis's too without rods.
void deflections(CheckResult& r, CaseCheck& k, const CheckInput& in, double ix_mm4, double iy_mm4) {
  const bool snow_case = k.name == "G+S";
  if (k.term != Term::long_term && !snow_case) return;
  const double span = in.span_m * 1000;
  k.deflection_mm = deflection(std::fabs(k.qn / 1000), span, ix_mm4);
  if (in.bracing.sag_rods == 0) k.weak_deflection_mm = deflection(k.qt / 1000, span, iy_mm4);
  const std::optional<double> limit_mm =
      k.term == Term::long_term ? std::optional<double>(r.deflection_limit_mm) : r.snow_deflection_limit_mm;
  if (!limit_mm) return;
  k.deflection_ratio = *k.deflection_mm / *limit_mm;
  consider(r, *k.deflection_ratio, k.name, GoverningCheck::deflection);
  if (k.term == Term::long_term) r.max_deflection_mm = std::max(r.max_deflection_mm, *k.deflection_mm);
  r.max_deflection_ratio = std::max(r.max_deflection_ratio, *k.deflection_ratio);
  if (!k.weak_deflection_mm) return;
  k.weak_deflection_ratio = *k.weak_deflection_mm / *limit_mm;
  consider(r, *k.weak_deflection_ratio, k.name, GoverningCheck::weak_axis_deflection);
  r.max_deflection_ratio = std::max(r.max_deflection_ratio, *k.weak_deflection_ratio);
}

}  // namespace

double rod_area_mm2(const std::string& rod) { return rod == "M12" ? 84.3 : rod == "M16" ? 157 : 0; }

double weak_moment_divisor(int rods) { return rods == 0 ? 8 : rods == 1 ? 32 : 90; }

double rod_share(int rods) { return rods == 1 ? 0.625 : 0.367; }

double end_reaction_share(int rods) { return rods == 0 ? 1.0 / 2 : rods == 1 ? 3.0 / 16 : 2.0 / 15; }

double rod_allowable(Term term) { return term == Term::long_term ? steel_f / long_term_factor : steel_f; }

double roof_angle_deg(double slope) { return std::atan(slope / 100) * 180 / std::numbers::pi; }

double roof_shape_factor(double slope, bool snow_guards) {
  if (snow_guards) return 1;
  const double x = slope / 100;
  if (x * x > 3) return 0;  // beyond 60 degrees: x above sqrt 3
  return std::sqrt(std::max(0.0, std::cos(1.5 * std::atan(x))));
}

std::string_view name_of(MissingLoad missing) {
  switch (missing) {
    case MissingLoad::snow: return "snow";
    case MissingLoad::wind: return "wind";
    case MissingLoad::snow_and_wind: break;
  }
  return "snow and wind";
}

std::string_view name_of(GoverningCheck check) {
  switch (check) {
    case GoverningCheck::deflection: return "deflection";
    case GoverningCheck::weak_axis_deflection: return "weak-axis deflection";
    case GoverningCheck::rod: return "rod";
    case GoverningCheck::stress: break;
  }
  return "stress";
}

CheckResult check_purlin(const CheckInput& in) {
  CheckResult r;
  const SectionProperties& p = in.properties;
  const double span = in.span_m * 1000;  // mm
  const double x = in.slope / 100;
  r.angle_deg = roof_angle_deg(in.slope);
  r.cos_angle = 1 / std::sqrt(1 + x * x);
  r.sin_angle = x / std::sqrt(1 + x * x);
  r.roof_shape = roof_shape_factor(in.slope, in.loads.snow_guards);
  r.own_weight = in.self_weight ? p.mass_kg_m * newtons_per_kgf : 0;
  if (in.table_stress) {
    r.ft_long = *in.table_stress * n_mm2_per_kg_cm2;
    r.ft_short = long_term_factor * r.ft_long;
  } else {
    r.ft_long = steel_f / long_term_factor;
    r.ft_short = steel_f;
  }
  const Bracing& b = in.bracing;
  r.lb_mm = b.unbraced == Bracing::Unbraced::given          ? b.lb_m * 1000
            : b.unbraced == Bracing::Unbraced::between_rods ? span / (b.sag_rods + 1)
                                                            : span;
  r.lb_h_over_af = r.lb_mm * in.section.height / flange_area_mm2(in.section);
  r.fb_long = std::min(r.ft_long, buckling_constant / r.lb_h_over_af);
  r.fb_short = std::min(r.ft_short, long_term_factor * buckling_constant / r.lb_h_over_af);
  r.deflection_limit_mm = span / in.limit;
  if (in.snow_limit) r.snow_deflection_limit_mm = span / *in.snow_limit;
  const RoofLoads& loads = in.loads;
  if (loads.wind_site) r.wind = loads.wind_worked ? *loads.wind_worked : wind_on_roofing(*loads.wind_site, r.angle_deg);
  // The loads per m2 in N/m2: given in kg/m2, times 9.80665; the site's are derived in N/m2.
  const auto in_newtons = [&in](double load) { return in.units == LoadUnits::si ? load : load * newtons_per_kgf; };
  if (loads.snow) r.snow_load = in_newtons(*loads.snow);
  if (loads.snow_site) {
    r.snow = loads.snow_worked ? *loads.snow_worked
                               : snow_from_depth(*loads.snow_site, loads.heavy_snow, r.angle_deg, r.roof_shape);
    r.snow_load = r.snow->load();
  }

  const double ix = p.ix_cm4 * 1e4, zx = p.zx_cm3 * 1e3, iy = p.iy_cm4 * 1e4, zy = p.zy_cm3 * 1e3;
  const double dead = in_newtons(loads.dead);
  const std::optional<double> typed_wind =
      loads.wind ? std::optional<double>(in_newtons(*loads.wind)) : std::nullopt;
  for (const LoadCase& c : load_cases(loads.heavy_snow, typed_wind, r.wind)) {
    const std::optional<MissingLoad> missing = missing_load(c, r.snow_load.has_value());
    if (missing) {
      r.left_out.push_back({c.name, *missing, c.term});
      continue;
    }
    CaseCheck k;
    k.name = c.name;
    k.term = c.term;
    const double snow = c.snow_factor > 0 ? c.snow_factor * r.roof_shape * *r.snow_load : 0;
    // Per metre of purlin: the vertical load, and its parts normal to the roof and along it.
    k.v = dead * in.spacing_m + r.own_weight + snow * in.spacing_m * r.cos_angle;
    k.qn = k.v * r.cos_angle + (c.wind ? *c.pressure * in.spacing_m : 0);
    k.qt = k.v * r.sin_angle;
    const double qn = k.qn / 1000, qt = k.qt / 1000;  // N/mm
    k.mx = std::fabs(qn) * span * span / 8;
    k.my = qt * span * span / weak_moment_divisor(b.sag_rods);
    k.sigma_x = k.mx / zx;
    k.sigma_y = k.my / zy;
    k.ft = c.term == Term::long_term ? r.ft_long : r.ft_short;
    // Suction lifts the roof: the lower flange, held only at the supports and where rods brace
    // it, is compressed and can buckle sideways.
    k.buckling = qn < 0;
    k.fb = !k.buckling ? k.ft : c.term == Term::long_term ? r.fb_long : r.fb_short;
    k.ratio = k.sigma_x / k.fb + k.sigma_y / k.ft;
    consider(r, k.ratio, k.name, GoverningCheck::stress);
    // Rn = qn L / 2, signed; Rt = k qt L, k by the rods.
    k.rn = k.qn * in.span_m / 2;
    k.rt = end_reaction_share(b.sag_rods) * k.qt * in.span_m;
    deflections(r, k, in, ix, iy);
    if (b.sag_rods > 0) {
      k.rod_pull_n = b.purlins_per_rod * rod_share(b.sag_rods) * qt * span;
      if (b.rod) {
        k.rod_stress = *k.rod_pull_n / rod_area_mm2(*b.rod);
        k.rod_ft = rod_allowable(c.term);
        k.rod_ratio = *k.rod_stress / *k.rod_ft;
        consider(r, *k.rod_ratio, k.name, GoverningCheck::rod);
      }
    }
    if (k.name == "G+S") r.snow_deflection_mm = k.deflection_mm;
    r.cases.push_back(std::move(k));
  }
  return r;
}

}  // namespace purlin
