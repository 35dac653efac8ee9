#include "sections/selection_listing.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "calc/load_units.h"
#include "record/field_format.h"
#include "record/json_number.h"

namespace purlin {
namespace {

/// A row's span in m: 4.1.
double row_span_m(int row_number) { return row_span_cm(row_number) / 100.0; }

std::string conditions_of(const SelectionRequest& r) {
  const TableInput& t = r.table;
  return "(purlins " + shortest_text(t.spacing) + " m apart, deflection L/" + std::to_string(r.limit) +
         ", long-term stress " + stress_text(t.allowable_stress, t.units) + " " + std::string(stress_unit_text(t.units)) + ", slope " +
         shortest_text(t.slope) + (r.self_weight ? ", own weight counted)" : ", own weight not counted)");
}

std::string section_lines(const SelectionRequest& r, const std::vector<SelectedSection>& sections) {
  char line[160];
  std::snprintf(line, sizeof line, "%-16s %11s %10s %9s %7s %9s  %s\n", "section", "mass (kg/m)",
                "own weight", "needed", ("L/" + std::to_string(r.limit)).c_str(), "long-term", "governs");
  std::string out = line;
  for (const SelectedSection& s : sections) {
    std::string own_weight = "-";
    if (r.self_weight) own_weight = decimal_text(s.self_weight, 2);
    std::snprintf(line, sizeof line, "%-16s %11s %10s %9s %7lld %9lld  %s\n",
                  s.designation.c_str(), significant_text(s.properties.mass_kg_m, 3).c_str(),
                  own_weight.c_str(), decimal_text(s.required, 2).c_str(),
                  static_cast<long long>(s.deflection_load), static_cast<long long>(s.stress_load),
                  s.deflection_governs() ? "deflection" : "stress");
    out += line;
  }
  return out;
}

}  // namespace

std::string selection_text(const SelectionAsked& asked, const std::vector<SelectedSection>& sections) {
  const SelectionRequest& r = asked.request;
  const std::string span = shortest_text(asked.span_m, 2);
  const std::string unit(load_unit_text(r.table.units));
  const std::string load_asked = shortest_text(static_cast<float>(r.load)) + " " + unit + " at " + span + " m";
  const std::string row = decimal_text(row_span_m(r.row_number), 2);
  std::string out;
  if (row != span)
    out += "The span " + span + " m is read at the next longer row of the tables, " + row +
           " m (the safe side).\n";
  if (sections.empty())
    return out + "No section of the catalogue carries " + load_asked + " " + conditions_of(r) + ".\n";
  out += "Sections that carry " + load_asked + " " + conditions_of(r) + ", lightest first:\n";
  out += section_lines(r, sections);
  if (r.self_weight)
    out += "Own weight: the mass over the spacing, per m2 of roof; needed: the load and the own "
           "weight, which both loads of the row must reach (both shown to 0.01, compared unrounded).\n";
  return out + std::string(strong_axis_only) + "\n";
}

std::string selection_json(const SelectionAsked& asked, const std::vector<SelectedSection>& sections) {
  const SelectionRequest& r = asked.request;
  const double stress = stress_in_units(r.table.allowable_stress, r.table.units);
  nlohmann::ordered_json document;
  document["inputs"] = {{"load", as_json_number(static_cast<float>(r.load))},
                        {"span_m", as_json_number(asked.span_m)},
                        {"spacing_m", as_json_number(r.table.spacing)},
                        {"limit", r.limit},
                        // kg/cm2 are whole: 1600, not 1600.0
                        {"stress", r.table.units == LoadUnits::si ? nlohmann::ordered_json(stress)
                                                                  : nlohmann::ordered_json(static_cast<int>(stress))},
                        {"slope", as_json_number(r.table.slope)},
                        {"units", r.table.units == LoadUnits::si ? "si" : "kgf"},
                        {"self_weight", r.self_weight}};
  document["units"] = {{"load", load_unit_text(r.table.units)},
                       {"stress", stress_unit_text(r.table.units)},
                       {"mass", "kg/m"},
                       {"span", "m"}};
  document["row_span_m"] = row_span_m(r.row_number);
  document["not_checked"] = strong_axis_only;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const SelectedSection& s : sections)
    list.push_back({{"section", s.designation},
                    {"mass_kg_m", s.properties.mass_kg_m},
                    {"self_weight", s.self_weight},
                    {"required", s.required},
                    {"deflection_load", s.deflection_load},
                    {"stress_load", s.stress_load},
                    {"governs", s.deflection_governs() ? "deflection" : "stress"}});
  document["sections"] = std::move(list);
  round_computed_numbers(document);
  return document.dump(2) + "\n";
}

}  // namespace purlin
