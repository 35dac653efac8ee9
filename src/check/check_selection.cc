/*
 * Picks sections by running the purlin check on candidates and keeping those that pass. One path
 * tries the whole catalogue on a roof the caller describes, sorts what holds by mass and writes it
 * as text or JSON. The other takes sections that have already passed the tables' reading, rebuilds
 * the table request as a roof for the check and filters them by the weak-axis ratios of its
 * dead-load case. Both depend on a section and its properties being set together before
 * check_purlin is called.
 */
#include "check/check_selection.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "calc/load_units.h"
#include "record/field_format.h"
#include "record/json_number.h"
#include "sections/catalogue.h"

namespace purlin {
namespace {

/// The site's wind and snow in words: ", wind from V0 34 m/s, terrain III, H 10 m, corner zone,
/// closed, gable, snow depth 30 cm at 20 N/m2 per cm, roof length 20 m".
std::string site_in_words(const CheckInput& in) {
  // The stream's default format drops trailing zeros, so 34.0 reads as 34. Each part starts with a
  // comma because the result is appended to a sentence already begun, and it is empty when the
  // site gives neither wind nor snow.
  std::ostringstream words;
  if (const std::optional<WindSite>& w = in.loads.wind_site) {
    words << ", wind from V0 " << w->v0 << " m/s, terrain " << terrain_name(w->terrain) << ", H " << w->height_m
          << " m, " << zone_name(w->zone) << " zone, " << closure_name(w->closure) << ", " << roof_name(w->roof);
  }
  if (const std::optional<SnowSite>& s = in.loads.snow_site) {
    words << ", snow depth " << s->depth_cm << " cm at " << s->unit << " N/m2 per cm";
    if (s->roof_length_m) words << ", roof length " << *s->roof_length_m << " m";
    if (s->snow_removal) words << ", snow removal";
    if (in.loads.heavy_snow) words << " (heavy-snow area)";
  }
  return words.str();
}

/// " (under snow L/200)", " (under snow not judged)", or nothing without snow.
std::string snow_limit_in_words(const CheckInput& in) {
  // The absence of snow is tested before the absence of a limit; the other way round, a roof
  // without snow would be described as not judged under snow.
  if (!in.loads.snow && !in.loads.snow_site) return "";
  if (!in.snow_limit) return " (under snow not judged)";
  std::ostringstream words;
  words << " (under snow L/" << *in.snow_limit << ")";
  return words.str();
}

// Returning nullptr makes a JSON null, so the key stays in the document when no wind site was
// given.
nlohmann::ordered_json site_wind_json(const CheckInput& in) {
  if (!in.loads.wind_site) return nullptr;
  const WindSite& w = *in.loads.wind_site;
  return {{"v0", as_json_number(static_cast<float>(w.v0))}, {"terrain", terrain_name(w.terrain)},
          {"height_m", as_json_number(static_cast<float>(w.height_m))},
          {"zone", zone_name(w.zone)}, {"closure", closure_name(w.closure)}, {"roof", roof_name(w.roof)}};
}

// Whether the area is one of heavy snow is held with the loads and not with the snow site, but it
// is written here beside the depth it belongs to.
nlohmann::ordered_json site_snow_json(const CheckInput& in) {
  if (!in.loads.snow_site) return nullptr;
  const SnowSite& s = *in.loads.snow_site;
  return {{"depth_cm", as_json_number(static_cast<float>(s.depth_cm))},
          {"unit", as_json_number(static_cast<float>(s.unit))},
          {"roof_length_m", as_json_number(s.roof_length_m)},
          {"snow_removal", s.snow_removal}, {"heavy_snow", in.loads.heavy_snow}};
}

/// The roof in words, for the selection's heading.
std::string roof_in_words(const CheckInput& in) {
  // given_texts leaves the text of an absent load empty, so the emptiness tests below decide
  // whether snow and wind are mentioned. A snow load given directly gets its heavy-snow note here,
  // one given by depth gets it in site_in_words.
  const GivenTexts e = given_texts(in);
  const std::string unit(load_unit_text(in.units));
  std::string words = "purlins " + e.spacing + " m apart, slope " + e.slope + ", dead load " + e.dead + " " + unit;
  if (!e.snow.empty()) words += ", snow " + e.snow + " " + unit + (in.loads.heavy_snow ? " (heavy-snow area)" : "");
  if (!e.wind.empty()) words += ", wind " + e.wind + " " + unit;
  words += site_in_words(in);
  words += ", " + std::to_string(in.bracing.sag_rods) + (in.bracing.sag_rods == 1 ? " sag rod" : " sag rods");
  if (in.table_stress)
    words += ", long-term stress " + e.table_stress + " kg/cm2";
  else
    words += ", SSC400";
  words += ", deflection L/" + e.limit + snow_limit_in_words(in) + (in.self_weight ? ", own weight counted" : ", own weight not counted");
  return words;
}

/// The roof of a selection by the tables, as the check takes it for `section`: the load as the
/// dead load on the roof surface, at the row's span and the table's stress.
CheckInput roof_of(const SelectionRequest& request, const SelectedSection& section) {
  // Snow and wind are left unset, which is what reduces the check to the single case G that
  // holding_on_weak_axis reads.
  CheckInput roof;
  roof.section = section.section;
  roof.properties = section.properties;
  // The row gives its span in centimetres and the check takes metres: 500 becomes 5.0.
  roof.span_m = row_span_cm(request.row_number) / 100.0;
  roof.spacing_m = request.table.spacing;
  roof.slope = request.table.slope;
  roof.loads.dead = request.load;
  roof.bracing.sag_rods = request.sag_rods;
  roof.table_stress = request.table.allowable_stress;
  roof.limit = request.limit;
  roof.self_weight = request.self_weight;
  roof.units = request.table.units;
  return roof;
}

}  // namespace

// The list is taken by value so that the sections that hold can be moved out of it; they keep the
// order they came in.
std::vector<SelectedSection> holding_on_weak_axis(const SelectionRequest& request,
                                                  std::vector<SelectedSection> sections) {
  if (!request.weak_axis_checked()) return sections;
  std::vector<SelectedSection> holding;
  for (SelectedSection& s : sections) {
    const CheckResult result = check_purlin(roof_of(request, s));
    const CaseCheck& g = result.cases.front();  // G, the only case of a dead load alone
    // Both ratios are stored before weak_axis_ratio() is asked, since it judges the section by
    // them, and they stay with the section for later printing.
    s.weak_stress_ratio = g.ratio;
    s.weak_deflection_ratio = g.weak_deflection_ratio;
    if (s.weak_axis_ratio() <= 1) holding.push_back(std::move(s));
  }
  return holding;
}

// The roof is a copy because the loop overwrites its section and properties; the spans, loads and
// limits stay the same for the whole catalogue.
std::vector<CheckedSection> sections_that_hold(CheckInput roof) {
  std::vector<CheckedSection> holding;
  for (const LipChannel& section : lip_channel_catalogue()) {
    roof.section = section;
    // Recomputed with each section: stale properties would check one section's dimensions with
    // another's areas and moduli.
    roof.properties = properties_of(section);
    CheckResult result = check_purlin(roof);
    // The result is moved since it is made afresh each turn, while the properties are copied
    // because the roof goes on being used.
    if (result.ok) holding.push_back({section, roof.properties, std::move(result)});
  }
  std::sort(holding.begin(), holding.end(), lighter<CheckedSection>);
  return holding;
}

// The description of the roof is built once and serves both outcomes, so an empty list still says
// what was asked.
std::string holding_text(const CheckInput& roof, const std::vector<CheckedSection>& sections) {
  const std::string asked = " at " + given_texts(roof).span + " m (" + roof_in_words(roof) + ")";
  if (sections.empty()) return "No section of the catalogue holds every check" + asked + ".\n";
  std::string out = "Sections for which every check holds" + asked + ", lightest first:\n";
  char line[160];
  std::snprintf(line, sizeof line, "%-18s %11s %9s  %s\n", "section", "mass (kg/m)", "max ratio", "governs");
  out += line;
  for (const CheckedSection& s : sections) {
    // The widths repeat those of the heading above and must change with them. snprintf cuts a line
    // longer than the buffer and still terminates it. The governing check's name is put in a
    // std::string to get the terminated text that %s needs.
    std::snprintf(line, sizeof line, "%-18s %11s %9.3f  %s, %s\n", designation_of(s.section).c_str(),
                  significant_text(s.properties.mass_kg_m, 3).c_str(), s.result.max_ratio,
                  s.result.governing_case.c_str(), std::string(name_of(s.result.governing_check)).c_str());
    out += line;
  }
  return out + "Each is checked as 'purlin check' checks it. " + std::string(check_not_covered) + "\n";
}

// An empty list of sections gives an empty array, not null. The mass goes in as computed and is
// left to the final rounding, where the text form shows it to three significant figures.
std::string holding_json(const CheckInput& roof, const std::vector<CheckedSection>& sections) {
  nlohmann::ordered_json document;
  document["inputs"] = {{"span_m", as_json_number(static_cast<float>(roof.span_m))},     {"spacing_m", as_json_number(static_cast<float>(roof.spacing_m))},
                        {"slope", as_json_number(static_cast<float>(roof.slope))},       {"dead", as_json_number(static_cast<float>(roof.loads.dead))},
                        {"snow", as_json_number(roof.loads.snow)},   {"wind", as_json_number(roof.loads.wind)},
                        {"sag_rods", roof.bracing.sag_rods},       {"limit", as_json_number(static_cast<float>(roof.limit))},
                        {"snow_limit", as_json_number(roof.snow_limit)},
                        {"site_wind", site_wind_json(roof)}, {"site_snow", site_snow_json(roof)},
                        {"units", roof.units == LoadUnits::si ? "si" : "kgf"}, {"self_weight", roof.self_weight}};
  document["units"] = {{"load", load_unit_text(roof.units)}, {"mass", "kg/m"}, {"span", "m"}};
  document["not_checked"] = check_not_covered;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const CheckedSection& s : sections)
    list.push_back({{"section", designation_of(s.section)},
                    {"mass_kg_m", s.properties.mass_kg_m},
                    {"max_ratio", s.result.max_ratio},
                    {"governing_case", s.result.governing_case},
                    {"governing_check", name_of(s.result.governing_check)}});
  document["sections"] = std::move(list);
  round_computed_numbers(document);
  return document.dump(2) + "\n";
}

}  // namespace purlin
