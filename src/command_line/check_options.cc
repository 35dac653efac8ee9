#include "command_line/check_options.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "check/check_units.h"
#include "command_line/option_values.h"
#include "record/field_format.h"

namespace purlin {

const OptionSpec dead_option{"--dead", "G", "dead load on the roof surface per m2; required",
                             "a number 0 or more (the dead load on the roof surface, kg/m2)",
                             "a number 0 or more (the dead load on the roof surface, N/m2)"};

namespace {

const OptionSpec snow_option{"--snow", "SN", "design snow load per m2 of plan",
                             "a number 0 or more (the design snow load on the plan, kg/m2)",
                             "a number 0 or more (the design snow load on the plan, N/m2)"};
const OptionSpec heavy_snow_option{"--heavy-snow", "", "a heavy-snow area: the cases with 0.7S", ""};
const OptionSpec snow_guards_option{"--snow-guards", "", "snow guards: the roof-shape factor is 1",
                                    ""};
const OptionSpec wind_option{"--wind", "P", "wind pressure normal to the roof; suction below 0",
                             "a number (the wind pressure normal to the roof, kg/m2; below 0 for suction)",
                             "a number (the wind pressure normal to the roof, N/m2; below 0 for suction)"};
const OptionSpec sag_rods_option{"--sag-rods", "N", "0 (default), 1 at mid-span, 2 at the thirds",
                                 "0, 1 or 2 (the sag rods: none, one at mid-span, two at the thirds)"};
const OptionSpec brace_option{"--rods-brace-lower-flange", "",
                              "the rods hold the lower flange: lb = L / (rods + 1)", ""};
const OptionSpec lb_option{"--lb", "M", "the lower flange's unbraced length in m (default: the span)",
                           "a number above 0, at most the span (the unbraced length of the lower flange, m)"};
const OptionSpec rod_option{"--rod", "SIZE", "check the rods: M12 or M16", "M12 or M16 (the sag rod checked)"};
const OptionSpec purlins_per_rod_option{"--purlins-per-rod", "N",
                                        "purlins one rod collects (default 1)",
                                        "a whole number from 1 to 1000 (the purlins one rod collects up to its anchorage)"};
const OptionSpec steel_option{"--steel", "GRADE", "SSC400 (default), F = 235 N/mm2",
                              "SSC400 (the steel of the lip channel)"};

/// A number of any sign, as the dialog reads it.
float checked_signed(const OptionSpec& option, const std::string& text, LoadUnits units) {
  std::optional<float> value = dialog_number(text);
  if (!value) throw bad_value(option, text, units);
  return *value;
}

/// A whole number from `least` to `most`.
int checked_whole(const OptionSpec& option, const std::string& text, int least, int most) {
  std::optional<float> value = dialog_number(text);
  if (!value || *value != std::floor(*value) || *value < static_cast<float>(least) ||
      *value > static_cast<float>(most))
    throw bad_value(option, text);
  return static_cast<int>(*value);
}

UsageError needs_rods(const OptionSpec& option) {
  return {"option " + std::string(option.name()) + " takes effect with sag rods: give --sag-rods 1 or 2"};
}

Bracing checked_bracing(const CheckLoadOptions& typed, float span_m) {
  Bracing b;
  b.sag_rods = checked_whole(sag_rods_option, typed.sag_rods, 0, 2);
  if (typed.lb && typed.rods_brace_lower_flange)
    throw UsageError{"options --lb and --rods-brace-lower-flange: give one of them"};
  if (typed.rods_brace_lower_flange) {
    if (b.sag_rods == 0) throw needs_rods(brace_option);
    b.unbraced = Bracing::Unbraced::between_rods;
  }
  if (typed.lb) {
    const float lb = checked_number(lb_option, typed.lb, false);
    if (lb > span_m) throw bad_value(lb_option, *typed.lb);
    b.unbraced = Bracing::Unbraced::given;
    b.lb_m = lb;
  }
  if (typed.rod) {
    if (b.sag_rods == 0) throw needs_rods(rod_option);
    b.rod = checked_choice(rod_option, *typed.rod, {"M12", "M16"});
  }
  if (typed.purlins_per_rod) {
    if (b.sag_rods == 0) throw needs_rods(purlins_per_rod_option);
    b.purlins_per_rod = checked_whole(purlins_per_rod_option, *typed.purlins_per_rod, 1, 1000);
  }
  return b;
}

/// An area load as typed, in N/m2.
double newtons_per_m2(float value, LoadUnits units) {
  return units == LoadUnits::si ? value : value * newtons_per_kgf;
}

}  // namespace

float checked_check_limit(const OptionSpec& option, const std::string& text) {
  std::optional<float> limit = dialog_number(text);
  if (!limit || *limit < least_check_limit || *limit > most_check_limit) throw bad_value(option, text);
  return *limit;
}

void declare_check_loads(CommandOptions& options, CheckLoadOptions& typed) {
  options.value(dead_option, typed.dead);
  options.value(snow_option, typed.snow);
  options.flag(heavy_snow_option, typed.heavy_snow);
  options.flag(snow_guards_option, typed.snow_guards);
  options.value(wind_option, typed.wind);
  options.value(sag_rods_option, typed.sag_rods);
  options.flag(brace_option, typed.rods_brace_lower_flange);
  options.value(lb_option, typed.lb);
  options.value(rod_option, typed.rod);
  options.value(purlins_per_rod_option, typed.purlins_per_rod);
  options.value(steel_option, typed.steel);
}

const OptionSpec* check_option_given(const CheckLoadOptions& t) {
  const std::pair<bool, const OptionSpec*> given[] = {
      {t.snow.has_value(), &snow_option},      {t.heavy_snow, &heavy_snow_option},
      {t.snow_guards, &snow_guards_option},    {t.wind.has_value(), &wind_option},
      {t.sag_rods != "0", &sag_rods_option},   {t.rods_brace_lower_flange, &brace_option},
      {t.lb.has_value(), &lb_option},          {t.rod.has_value(), &rod_option},
      {t.purlins_per_rod.has_value(), &purlins_per_rod_option}, {t.steel.has_value(), &steel_option},
  };
  for (const auto& [is_given, option] : given)
    if (is_given) return option;
  return nullptr;
}

CheckInput checked_check_input(const CheckLoadOptions& typed, const CheckBasis& basis,
                               const LipChannel& section, CheckEcho& echo) {
  const LoadUnits units = basis.units;
  CheckInput in;
  in.section = section;
  in.properties = properties_of(section);
  in.span_m = basis.span_m;
  in.spacing_m = basis.spacing_m;
  in.slope = basis.slope;
  in.limit = basis.limit;
  in.self_weight = basis.self_weight;
  if (typed.steel) {
    if (basis.table_stress) throw UsageError{"options --steel and --stress: give one of them"};
    checked_choice(steel_option, *typed.steel, {"SSC400"});
  }
  if (basis.table_stress) in.table_stress = *basis.table_stress;
  const float dead = checked_number(dead_option, typed.dead, true, units);
  in.loads.dead = newtons_per_m2(dead, units);
  echo.dead = shortest_text(dead);
  if (typed.snow) {
    const float snow = checked_number(snow_option, typed.snow, true, units);
    in.loads.snow = newtons_per_m2(snow, units);
    echo.snow = shortest_text(snow);
  }
  if (typed.wind) {
    const float wind = checked_signed(wind_option, *typed.wind, units);
    in.loads.wind = newtons_per_m2(wind, units);
    echo.wind = shortest_text(wind);
  }
  if (!typed.snow && typed.heavy_snow) throw without_effect(heavy_snow_option, "its cases are those of --snow");
  if (!typed.snow && typed.snow_guards) throw without_effect(snow_guards_option, "they hold the snow of --snow");
  in.loads.heavy_snow = typed.heavy_snow;
  in.loads.snow_guards = typed.snow_guards;
  in.bracing = checked_bracing(typed, basis.span_m);
  echo.span = shortest_text(basis.span_m, 2);
  echo.spacing = shortest_text(basis.spacing_m);
  echo.slope = shortest_text(basis.slope);
  echo.limit = shortest_text(basis.limit);
  if (basis.table_stress) echo.table_stress = shortest_text(*basis.table_stress);
  echo.units = units;
  return in;
}

namespace {

nlohmann::ordered_json case_json(const CaseCheck& k, const CheckUnits& u) {
  nlohmann::ordered_json c{{"name", k.name},
                           {"term", k.term == Term::long_term ? "long" : "short"},
                           {"v", u.line(k.v)},
                           {"qn", u.line(k.qn)},
                           {"qt", u.line(k.qt)},
                           {"mx", u.moment(k.mx)},
                           {"my", u.moment(k.my)},
                           {"sigma_x", u.stress(k.sigma_x)},
                           {"sigma_y", u.stress(k.sigma_y)},
                           {"fb", u.stress(k.fb)},
                           {"ft", u.stress(k.ft)},
                           {"lateral_buckling", k.buckling},
                           {"ratio", k.ratio},
                           {"ok", k.ratio <= 1}};
  if (k.deflection_mm) c["delta_cm"] = *k.deflection_mm / 10;
  if (k.weak_deflection_mm) c["delta_y_cm"] = *k.weak_deflection_mm / 10;
  if (k.rod_pull_n) c["rod_pull"] = u.force(*k.rod_pull_n);
  if (k.rod_ratio) c["rod_ratio"] = *k.rod_ratio;
  return c;
}

nlohmann::ordered_json deflection_json(const CheckResult& r) {
  double delta = 0, ratio = 0;
  for (const CaseCheck& k : r.cases) {
    if (k.deflection_mm) delta = std::max(delta, *k.deflection_mm);
    if (k.deflection_ratio) ratio = std::max(ratio, *k.deflection_ratio);
    if (k.weak_deflection_ratio) ratio = std::max(ratio, *k.weak_deflection_ratio);
  }
  nlohmann::ordered_json d{{"delta_cm", delta / 10}, {"limit_cm", r.deflection_limit_mm / 10},
                           {"ratio", ratio}, {"ok", ratio <= 1}};
  if (r.snow_deflection_mm) d["snow_case_delta_cm"] = *r.snow_deflection_mm / 10;
  return d;
}

}  // namespace

std::string check_json(const CheckInput& in, const CheckResult& r, const CheckEcho& e) {
  const CheckUnits u{e.units};
  const SectionProperties& p = in.properties;
  std::string steel = "SSC400";
  if (in.table_stress) steel = "table stress " + e.table_stress;
  nlohmann::ordered_json document;
  document["section"] = e.section_utf8;
  auto number = [](const std::string& text) -> nlohmann::ordered_json {
    return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(std::stod(text));
  };
  document["inputs"] = {{"span_m", number(e.span)},
                        {"spacing_m", number(e.spacing)},
                        {"slope", number(e.slope)},
                        {"dead", number(e.dead)},
                        {"snow", number(e.snow)},
                        {"heavy_snow", in.loads.heavy_snow},
                        {"snow_guards", in.loads.snow_guards},
                        {"wind", number(e.wind)},
                        {"sag_rods", in.bracing.sag_rods},
                        {"lb_m", r.lb_mm / 1000},
                        {"lb_rule", in.bracing.unbraced == Bracing::Unbraced::given          ? "given"
                                    : in.bracing.unbraced == Bracing::Unbraced::between_rods ? "between rods"
                                                                                             : "span"},
                        {"rod", in.bracing.rod ? nlohmann::ordered_json(*in.bracing.rod) : nlohmann::ordered_json()},
                        {"purlins_per_rod", in.bracing.purlins_per_rod},
                        {"steel", steel},
                        {"limit", number(e.limit)},
                        {"units", u.si() ? "si" : "kgf"},
                        {"self_weight", in.self_weight}};
  document["units"] = {{"load", u.area_unit()},         {"line_load", u.line_unit()},
                       {"moment", u.moment_unit_json()}, {"stress", u.stress_unit()},
                       {"force", u.force_unit()},        {"deflection", "cm"}};
  document["properties"] = {{"area_cm2", p.area_cm2}, {"mass_kg_m", p.mass_kg_m}, {"ix_cm4", p.ix_cm4},
                            {"zx_cm3", p.zx_cm3},     {"cy_cm", p.cy_cm},         {"iy_cm4", p.iy_cm4},
                            {"zy_cm3", p.zy_cm3},     {"iy_cm", p.radius_y_cm},   {"af_mm2", flange_area_mm2(in.section)},
                            {"h_t", in.section.height / in.section.thickness},
                            {"a_t", in.section.flange / in.section.thickness},
                            {"c_t", in.section.lip / in.section.thickness}};
  document["angle_deg"] = r.angle_deg;
  document["mu_b"] = r.roof_shape;
  document["allowable"] = {{"ft_long", u.stress(r.ft_long)},  {"ft_short", u.stress(r.ft_short)},
                           {"fb_long", u.stress(r.fb_long)},  {"fb_short", u.stress(r.fb_short)},
                           {"lb_h_over_af", r.lb_h_over_af}};
  nlohmann::ordered_json cases = nlohmann::ordered_json::array();
  for (const CaseCheck& k : r.cases) cases.push_back(case_json(k, u));
  document["cases"] = std::move(cases);
  nlohmann::ordered_json left_out = nlohmann::ordered_json::array();
  for (const CaseLeftOut& k : r.left_out) left_out.push_back({{"name", k.name}, {"missing", k.missing}});
  document["left_out"] = std::move(left_out);
  document["deflection"] = deflection_json(r);
  document["max_ratio"] = r.max_ratio;
  document["governing_case"] = r.governing_case;
  document["governing_check"] = r.governing_check;
  document["ok"] = r.ok;
  document["not_checked"] = check_not_covered;
  return document.dump(2) + "\n";
}

}  // namespace purlin
