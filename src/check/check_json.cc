/*
 * Builds the JSON text of a finished check from the input it was run on and the result it gave.
 * check_json fills one ordered document, whose keys come out in the order they are first assigned,
 * and takes the cases and the deflection from two helpers. CheckUnits turns loads, moments,
 * stresses and forces into the units asked, while deflections go from mm to cm whatever the units.
 * The numbers are rounded in one pass at the end, so verdicts are taken from unrounded ratios.
 */
#include "check/check_json.h"
#include "sections/catalogue.h"

#include <nlohmann/json.hpp>

#include "check/check_units.h"
#include "check/site_loads_json.h"
#include "record/json_number.h"

namespace purlin {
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
  // Figures that a case may lack are added as keys when they exist and are otherwise absent, not
  // null, so a reader has to test for the key. Dividing by 10 takes mm to cm: 12.5 mm is written
  // from 1.25.
  if (k.deflection_mm) c["delta_cm"] = *k.deflection_mm / 10;
  if (k.weak_deflection_mm) c["delta_y_cm"] = *k.weak_deflection_mm / 10;
  if (k.rod_pull_n) c["rod_pull"] = u.force(*k.rod_pull_n);
  if (k.rod_ratio) c["rod_ratio"] = *k.rod_ratio;
  c["rn"] = u.force(k.rn);
  c["rt"] = u.force(k.rt);
  return c;
}

// Without a snow deflection both snow keys are absent. With one that has no limit to meet, the
// limit is present as null.
nlohmann::ordered_json deflection_json(const CheckResult& r) {
  nlohmann::ordered_json d{{"delta_cm", r.max_deflection_mm / 10}, {"limit_cm", r.deflection_limit_mm / 10},
                           {"ratio", r.max_deflection_ratio}, {"ok", r.max_deflection_ratio <= 1}};
  if (r.snow_deflection_mm) {
    d["snow_case_delta_cm"] = *r.snow_deflection_mm / 10;
    // Both arms must have one type for the conditional to compile, so the null is written as a
    // default-constructed JSON value.
    d["snow_limit_cm"] = r.snow_deflection_limit_mm ? nlohmann::ordered_json(*r.snow_deflection_limit_mm / 10)
                                                    : nlohmann::ordered_json();
  }
  return d;
}

}  // namespace

std::string check_json(const CheckInput& in, const CheckResult& r) {
  const CheckUnits u{in.units};
  const SectionProperties& p = in.properties;
  std::string steel = "SSC400";
  if (in.table_stress) steel = "table stress " + given_texts(in).table_stress;
  nlohmann::ordered_json document;
  // dump throws on a string that is not valid UTF-8, so the designation is taken in its UTF-8 form
  // and not in the one the printed sheet uses.
  document["section"] = in.designation_utf8;
  document["in_catalogue"] = in_catalogue(in.section);
  // Inputs given in single precision are held as doubles, where 0.1 has become 0.10000000149.
  // Narrowing to float gives back exactly the single that was typed. Snow, wind and the snow limit
  // are passed as they are because they may be empty.
  document["inputs"] = {{"span_m", as_json_number(static_cast<float>(in.span_m))},
                        {"spacing_m", as_json_number(static_cast<float>(in.spacing_m))},
                        {"slope", as_json_number(static_cast<float>(in.slope))},
                        {"dead", as_json_number(static_cast<float>(in.loads.dead))},
                        {"snow", as_json_number(in.loads.snow)},
                        {"heavy_snow", in.loads.heavy_snow},
                        {"snow_guards", in.loads.snow_guards},
                        {"wind", as_json_number(in.loads.wind)},
                        {"sag_rods", in.bracing.sag_rods},
                        {"lb_m", r.lb_mm / 1000},
                        {"lb_rule", in.bracing.unbraced == Bracing::Unbraced::given          ? "given"
                                    : in.bracing.unbraced == Bracing::Unbraced::between_rods ? "between rods"
                                                                                             : "span"},
                        {"rod", in.bracing.rod ? nlohmann::ordered_json(*in.bracing.rod) : nlohmann::ordered_json()},
                        {"purlins_per_rod", in.bracing.purlins_per_rod},
                        {"steel", steel},
                        {"limit", as_json_number(static_cast<float>(in.limit))},
                        {"snow_limit", as_json_number(in.snow_limit)},
                        {"units", u.si() ? "si" : "kgf"},
                        {"self_weight", in.self_weight}};
  document["units"] = {{"load", u.area_unit()},         {"line_load", u.line_unit()},
                       {"moment", u.moment_unit_json()}, {"stress", u.stress_unit()},
                       {"force", u.force_unit()},        {"deflection", "cm"}};
  // The last three are width-to-thickness ratios, plain numbers in either system of units: a
  // height of 125 mm at 2.3 mm gives 54.3.
  document["properties"] = {{"area_cm2", p.area_cm2}, {"mass_kg_m", p.mass_kg_m}, {"ix_cm4", p.ix_cm4},
                            {"zx_cm3", p.zx_cm3},     {"cy_cm", p.cy_cm},         {"iy_cm4", p.iy_cm4},
                            {"zy_cm3", p.zy_cm3},     {"iy_cm", p.radius_y_cm},   {"af_mm2", flange_area_mm2(in.section)},
                            {"h_t", in.section.height / in.section.thickness},
                            {"a_t", in.section.flange / in.section.thickness},
                            {"c_t", in.section.lip / in.section.thickness}};
  // A wind result implies that the input has a wind site, which is dereferenced here without a
  // test, so the result must come from this same input.
  document["wind"] = r.wind ? wind_json(*in.loads.wind_site, *r.wind, u) : nlohmann::ordered_json();
  document["snow"] = r.snow ? snow_json(*r.snow, r.roof_shape, u) : nlohmann::ordered_json();
  document["angle_deg"] = r.angle_deg;
  document["mu_b"] = r.roof_shape;
  document["allowable"] = {{"ft_long", u.stress(r.ft_long)},  {"ft_short", u.stress(r.ft_short)},
                           {"fb_long", u.stress(r.fb_long)},  {"fb_short", u.stress(r.fb_short)},
                           {"lb_h_over_af", r.lb_h_over_af}};
  nlohmann::ordered_json cases = nlohmann::ordered_json::array();
  for (const CaseCheck& k : r.cases) cases.push_back(case_json(k, u));
  document["cases"] = std::move(cases);
  nlohmann::ordered_json left_out = nlohmann::ordered_json::array();
  for (const CaseLeftOut& k : r.left_out) left_out.push_back({{"name", k.name}, {"missing", name_of(k.missing)}});
  document["left_out"] = std::move(left_out);
  document["deflection"] = deflection_json(r);
  document["max_ratio"] = r.max_ratio;
  document["governing_case"] = r.governing_case;
  document["governing_check"] = name_of(r.governing_check);
  document["ok"] = r.ok;
  document["not_checked"] = check_not_covered;
  // This has to follow the last assignment: a number added to the document below it would keep its
  // digits as computed.
  round_computed_numbers(document);
  return document.dump(2) + "\n";
}

}  // namespace purlin
