#include "check/purlin_check.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "calc/load_calculation.h"
#include "check/check_units.h"

namespace purlin {
namespace {

/// A load case of the building law: its term, the factor of its snow (0: none) and its wind.
struct LoadCase {
  const char* name;
  Term term;
  double snow_factor;
  bool wind;
};

constexpr LoadCase general_cases[] = {
    {"G", Term::long_term, 0, false},
    {"G+S", Term::short_term, 1, false},
    {"G+W", Term::short_term, 0, true},
};
constexpr LoadCase heavy_snow_cases[] = {
    {"G", Term::long_term, 0, false},      {"G+0.7S", Term::long_term, 0.7, false},
    {"G+S", Term::short_term, 1, false},   {"G+W", Term::short_term, 0, true},
    {"G+0.35S+W", Term::short_term, 0.35, true},
};

/// The mid-span deflection of a simple beam under w (N/mm): 5 w L^4 / (384 E I).
double deflection(double w, double span_mm, double i_mm4) {
  return 5 * w * std::pow(span_mm, 4) / (384 * steel_e * i_mm4);
}

std::optional<MissingLoad> missing_load(const LoadCase& c, bool snow, bool wind) {
  const bool no_snow = c.snow_factor > 0 && !snow, no_wind = c.wind && !wind;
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

}  // namespace

double rod_area_mm2(const std::string& rod) { return rod == "M12" ? 84.3 : rod == "M16" ? 157 : 0; }

double weak_moment_divisor(int rods) { return rods == 0 ? 8 : rods == 1 ? 32 : 90; }

double rod_share(int rods) { return rods == 1 ? 0.625 : 0.367; }

double rod_allowable(Term term) { return term == Term::long_term ? steel_f / long_term_factor : steel_f; }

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
  r.angle_deg = std::atan(x) * 180 / std::numbers::pi;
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

  const double ix = p.ix_cm4 * 1e4, zx = p.zx_cm3 * 1e3, iy = p.iy_cm4 * 1e4, zy = p.zy_cm3 * 1e3;
  const RoofLoads& loads = in.loads;
  const bool has_snow = loads.snow.has_value(), has_wind = loads.wind.has_value();
  // The loads per m2 in N/m2: given in kg/m2, times 9.80665.
  const auto in_newtons = [&in](double load) { return in.units == LoadUnits::si ? load : load * newtons_per_kgf; };
  const double dead = in_newtons(loads.dead);
  const double snow_load = has_snow ? in_newtons(*loads.snow) : 0, wind_load = has_wind ? in_newtons(*loads.wind) : 0;
  for (const LoadCase& c : loads.heavy_snow ? std::span<const LoadCase>(heavy_snow_cases)
                                            : std::span<const LoadCase>(general_cases)) {
    const std::optional<MissingLoad> missing = missing_load(c, has_snow, has_wind);
    if (missing) {
      r.left_out.push_back({c.name, *missing, c.term});
      continue;
    }
    CaseCheck k;
    k.name = c.name;
    k.term = c.term;
    const double snow = c.snow_factor > 0 ? c.snow_factor * r.roof_shape * snow_load : 0;
    // Per metre of purlin: the vertical load, and its parts normal to the roof and along it.
    k.v = dead * in.spacing_m + r.own_weight + snow * in.spacing_m * r.cos_angle;
    k.qn = k.v * r.cos_angle + (c.wind ? wind_load * in.spacing_m : 0);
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
    if (c.term == Term::long_term) {
      k.deflection_mm = deflection(std::fabs(qn), span, ix);
      k.deflection_ratio = *k.deflection_mm / r.deflection_limit_mm;
      consider(r, *k.deflection_ratio, k.name, GoverningCheck::deflection);
      r.max_deflection_mm = std::max(r.max_deflection_mm, *k.deflection_mm);
      r.max_deflection_ratio = std::max(r.max_deflection_ratio, *k.deflection_ratio);
      if (b.sag_rods == 0) {
        k.weak_deflection_mm = deflection(qt, span, iy);
        k.weak_deflection_ratio = *k.weak_deflection_mm / r.deflection_limit_mm;
        consider(r, *k.weak_deflection_ratio, k.name, GoverningCheck::weak_axis_deflection);
        r.max_deflection_ratio = std::max(r.max_deflection_ratio, *k.weak_deflection_ratio);
      }
    }
    if (b.sag_rods > 0) {
      k.rod_pull_n = b.purlins_per_rod * rod_share(b.sag_rods) * qt * span;
      if (b.rod) {
        k.rod_stress = *k.rod_pull_n / rod_area_mm2(*b.rod);
        k.rod_ft = rod_allowable(c.term);
        k.rod_ratio = *k.rod_stress / *k.rod_ft;
        consider(r, *k.rod_ratio, k.name, GoverningCheck::rod);
      }
    }
    if (c.snow_factor == 1 && !c.wind) r.snow_deflection_mm = deflection(std::fabs(qn), span, ix);  // G+S
    r.cases.push_back(std::move(k));
  }
  return r;
}

}  // namespace purlin
