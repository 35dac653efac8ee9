/*
 * Presents the result of a selection as text for a reader or as JSON for a program. Both forms
 * start from the request and the sections already chosen, and share the same description of what
 * is checked. The text form builds its output in order: notes on how the request was read, the
 * conditions, the table and its explanations. The JSON form fills one document with the inputs,
 * units and sections, and rounds it just before writing it out.
 */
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

// Declared ahead because conditions_of calls it before its definition.
std::string rods_in_words(const SelectionRequest& r);

// One parenthesis shared by the heading of a list and by the message that nothing was found, so
// both state the same conditions.
std::string conditions_of(const SelectionRequest& r) {
  const TableInput& t = r.table;
  return "(purlins " + shortest_text(t.spacing) + " m apart, deflection L/" + std::to_string(r.limit) +
         ", long-term stress " + stress_text(t.allowable_stress, t.units) + " " + std::string(stress_unit_text(t.units)) + ", slope " +
         shortest_text(t.slope) + rods_in_words(r) + (r.self_weight ? ", own weight counted)" : ", own weight not counted)");
}

/// The sag rods, where the weak axis is checked: ", no sag rods", ", 1 sag rod".
std::string rods_in_words(const SelectionRequest& r) {
  // An empty text adds nothing to the sentence, so the rods go unmentioned where they play no
  // part.
  if (!r.weak_axis_checked()) return "";
  if (r.sag_rods == 0) return ", no sag rods";
  return ", " + std::to_string(r.sag_rods) + (r.sag_rods == 1 ? " sag rod" : " sag rods");
}

/// What the listing checks and what it does not, said under it.
std::string what_is_checked(const SelectionRequest& r) {
  // The unqualified name is a text declared elsewhere, not the request's flag of the same name.
  if (!r.weak_axis_checked()) return std::string(strong_axis_only);
  return "Weak axis: the long-term case G as 'purlin check --dead W' checks it at the row's span, "
         "with the table's stress: (sx + sy)/ft <= 1" +
         std::string(r.sag_rods == 0 ? ", and the weak-axis deflection 5 qt L^4/(384 E Iy) <= L/" +
                                           std::to_string(r.limit) + ", E = 205 000 N/mm2"
                                     : "") +
         "; the weak axis column is the larger ratio. Wind, snow and lateral buckling are not "
         "checked here: for a roof with its own loads, use 'purlin select --dead'.";
}

// The heading and the rows use the same column widths, so a change to one format must be made in
// the other.
std::string section_lines(const SelectionRequest& r, const std::vector<SelectedSection>& sections) {
  const bool weak = r.weak_axis_checked();
  // The columns up to the long-term load take 58, the weak axis 10, the gap 2 and the longest
  // governing word, "deflection", 10: 80 in all.
  char line[160];
  // 80 columns at most, the weak axis's too: the designation, the mass in kg/m, then the loads.
  std::snprintf(line, sizeof line, "%-15s %5s %10s %8s %6s %9s%s  %s\n", "section", "kg/m", "own weight", "needed",
                ("L/" + std::to_string(r.limit)).c_str(), "long-term", weak ? " weak axis" : "", "governs");
  std::string out = line;
  for (const SelectedSection& s : sections) {
    // A dash marks a weight that was not counted, which a printed 0.00 would not make clear.
    std::string own_weight = "-";
    if (r.self_weight) own_weight = decimal_text(s.self_weight, 2);
    std::string weak_axis;
    // Right-justifies the ratio in nine columns after one space, the width of its heading: "0.853"
    // gets four more spaces. The minimum keeps the unsigned subtraction from wrapping when the
    // text is longer than nine.
    if (weak) weak_axis = " " + std::string(9 - std::min<std::size_t>(9, decimal_text(s.weak_axis_ratio(), 3).size()), ' ') +
                          decimal_text(s.weak_axis_ratio(), 3);
    // The loads are cast to long long because the type behind std::int64_t differs between
    // platforms, while %lld needs exactly that type.
    std::snprintf(line, sizeof line, "%-15s %5s %10s %8s %6lld %9lld%s  %s\n",
                  s.designation.c_str(), significant_text(s.properties.mass_kg_m, 3).c_str(),
                  own_weight.c_str(), decimal_text(s.required, 2).c_str(),
                  static_cast<long long>(s.deflection_load), static_cast<long long>(s.stress_load),
                  weak_axis.c_str(), name_of(s.governs()));
    out += line;
  }
  return out;
}

}  // namespace

std::string selection_text(const SelectionAsked& asked, const std::vector<SelectedSection>& sections) {
  const SelectionRequest& r = asked.request;
  const std::string span = shortest_text(asked.span_m, 2);
  const std::string unit(load_unit_text(r.table.units));
  // Narrowed to float as in selection_json, so both forms show the load from the same value.
  const std::string load_asked = shortest_text(static_cast<float>(r.load)) + " " + unit + " at " + span + " m";
  const std::string row = decimal_text(row_span_m(r.row_number), 2);
  std::string out;
  // Tests the request's flag rather than weak_axis_checked(), so a roof without slope does not get
  // this note unless the flag was set.
  if (r.strong_axis_only)
    out += "The tables' reading alone (--strong-axis-only): the weak axis is not checked.\n";
  // The spans are compared as printed text, not as numbers, so a difference too small to show
  // causes no note.
  if (row != span)
    out += "The span " + span + " m is read at the next longer row of the tables, " + row +
           " m (the safe side).\n";
  // Any notes gathered so far still precede the message; the table and the explanations under it
  // are left out.
  if (sections.empty())
    return out + "No section of the catalogue carries " + load_asked + " " + conditions_of(r) + ".\n";
  out += "Sections that carry " + load_asked + " " + conditions_of(r) + ", lightest first:\n";
  out += section_lines(r, sections);
  if (r.self_weight)
    out += "Own weight: the mass over the spacing, per m2 of roof; needed: the load and the own "
           "weight, which both loads of the row must reach (both shown to 0.01, compared unrounded).\n";
  return out + what_is_checked(r) + "\n";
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
                        {"self_weight", r.self_weight},
                        {"sag_rods", r.sag_rods},
                        {"strong_axis_only", r.strong_axis_only}};
  document["units"] = {{"load", load_unit_text(r.table.units)},
                       {"stress", stress_unit_text(r.table.units)},
                       {"mass", "kg/m"},
                       {"span", "m"}};
  // The span of the row actually read, which can be longer than the span_m asked for under
  // "inputs".
  document["row_span_m"] = row_span_m(r.row_number);
  document["weak_axis_checked"] = r.weak_axis_checked();
  document["not_checked"] = what_is_checked(r);
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const SelectedSection& s : sections) {
    nlohmann::ordered_json item = {{"section", s.designation},
                                   {"mass_kg_m", s.properties.mass_kg_m},
                                   {"self_weight", s.self_weight},
                                   {"required", s.required},
                                   {"deflection_load", s.deflection_load},
                                   {"stress_load", s.stress_load}};
    // Without a stress ratio both keys are absent. With one but no deflection ratio, the second
    // key is present and null, so a reader can tell "not checked" from "no deflection figure".
    if (s.weak_stress_ratio) {
      item["weak_stress_ratio"] = *s.weak_stress_ratio;
      item["weak_deflection_ratio"] =
          s.weak_deflection_ratio ? nlohmann::ordered_json(*s.weak_deflection_ratio) : nlohmann::ordered_json();
    }
    // The same words as in the last column of the text listing.
    item["governs"] = name_of(s.governs());
    list.push_back(std::move(item));
  }
  document["sections"] = std::move(list);
  // Has to follow the last insertion, since it works on the document as it stands when called.
  round_computed_numbers(document);
  return document.dump(2) + "\n";
}

}  // namespace purlin
