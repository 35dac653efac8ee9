#include "command_line/select_command.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>

#include "calc/load_columns.h"
#include "check/check_selection.h"
#include "command_line/check_options.h"
#include "command_line/command_output.h"
#include "command_line/option_values.h"
#include "command_line/table_formats.h"
#include "command_line/table_input_options.h"
#include "record/field_format.h"
#include "sections/catalogue.h"
#include "sections/selection.h"

namespace purlin {
namespace {

const OptionSpec load_option{"--load", "W", "the roof load per m2 of roof (or the check's loads)",
                             takes_load, takes_load_si};
const OptionSpec limit_option{"--limit", "N", "L/N: 180 .. 600 (default 200); 100-1000 with --dead",
                              "180, 200, 300, 360, 400, 450 or 600 (the deflection limit L/n)"};
// With --dead the limit is the check's, as `purlin check` takes it.
const OptionSpec check_limit_option{"--limit", "N", "", takes_check_limit};
const OptionSpec select_slope_option{"--slope", "N", "roof slope (default 0, the safe side)", takes_slope};
const OptionSpec format_option{"--format", "FORMAT", "text (default) or json", "text or json"};

/// The options of `purlin select`, as typed.
struct SelectOptions {
  std::optional<std::string> load, span, stress;
  std::string limit = "200";
  std::string slope = "0";
  std::string spacing = "1";
  std::string units = "kgf";
  std::string format = "text";
  bool no_self_weight = false;
  CheckLoadOptions check;  // with --dead: chosen by the whole check
};

/// The request with the values it was given as they were used, for the echo.
struct CheckedSelect {
  SelectionRequest request;
  std::string load, span, slope, spacing;
};

int checked_limit(const std::string& text) {
  std::optional<float> limit = dialog_number(text);
  if (!limit || *limit != std::floor(*limit) || *limit > 1000 ||
      deflection_column(static_cast<int>(*limit)) == nullptr)
    throw bad_value(limit_option, text);
  return static_cast<int>(*limit);
}

CheckedSelect checked_select(const SelectOptions& options) {
  checked_choice(format_option, options.format, {"text", "json"});
  CheckedSelect checked;
  SelectionRequest& request = checked.request;
  TableInput& table = request.table;
  table.units = checked_units(units_option, options.units);
  const float load = checked_number(load_option, options.load, false, table.units);
  const CheckedSpan span = checked_span(options.span);
  request.row_number = span.row_number;
  request.limit = checked_limit(options.limit);
  table.allowable_stress = checked_stress(stress_option, options.stress.value_or("1600"), table.units);
  table.slope = checked_number(select_slope_option, options.slope, true);
  table.spacing = checked_number(spacing_option, options.spacing, false);
  request.load = load;
  request.self_weight = !options.no_self_weight;
  checked.load = shortest_text(load);
  checked.span = shortest_text(span.span_m, 2);
  checked.slope = shortest_text(table.slope);
  checked.spacing = shortest_text(table.spacing);
  return checked;
}

/// A row's span in m: 4.1.
double row_span_m(int row_number) { return row_span_cm(row_number) / 100.0; }

std::string conditions_of(const CheckedSelect& c) {
  const TableInput& t = c.request.table;
  return "(purlins " + c.spacing + " m apart, deflection L/" + std::to_string(c.request.limit) +
         ", long-term stress " + stress_text(t.allowable_stress, t.units) + " " +
         std::string(stress_unit_text(t.units)) + ", slope " + c.slope +
         (c.request.self_weight ? ", own weight counted)" : ", own weight not counted)");
}

std::string section_lines(const CheckedSelect& c, const std::vector<SelectedSection>& sections) {
  char line[160];
  std::snprintf(line, sizeof line, "%-18s %11s %10s %10s %9s %10s  %s\n", "section", "mass (kg/m)",
                "own weight", "needed", ("L/" + std::to_string(c.request.limit)).c_str(), "long-term",
                "governs");
  std::string out = line;
  for (const SelectedSection& s : sections) {
    std::string own_weight = "-";
    if (c.request.self_weight) own_weight = decimal_text(s.self_weight, 2);
    std::snprintf(line, sizeof line, "%-18s %11s %10s %10s %9lld %10lld  %s\n",
                  s.designation.c_str(), significant_text(s.properties.mass_kg_m, 3).c_str(),
                  own_weight.c_str(),
                  decimal_text(s.required, 2).c_str(), static_cast<long long>(s.deflection_load),
                  static_cast<long long>(s.stress_load), s.deflection_governs() ? "deflection" : "stress");
    out += line;
  }
  return out;
}

std::string selection_text(const CheckedSelect& c, const std::vector<SelectedSection>& sections) {
  const std::string unit(load_unit_text(c.request.table.units));
  const std::string asked = c.load + " " + unit + " at " + c.span + " m";
  const std::string row = decimal_text(row_span_m(c.request.row_number), 2);
  std::string out;
  if (row != c.span)
    out += "The span " + c.span + " m is read at the next longer row of the tables, " + row +
           " m (the safe side).\n";
  if (sections.empty()) return out + "No section of the catalogue carries " + asked + " " + conditions_of(c) + ".\n";
  out += "Sections that carry " + asked + " " + conditions_of(c) + ", lightest first:\n";
  out += section_lines(c, sections);
  if (c.request.self_weight)
    out += "Own weight: the mass over the spacing, per m2 of roof; needed: the load and the own "
           "weight, which both loads of the row must reach (both shown to 0.01, compared unrounded).\n";
  return out + std::string(strong_axis_only) + "\n";
}

std::string selection_json(const CheckedSelect& c, const std::vector<SelectedSection>& sections) {
  const SelectionRequest& r = c.request;
  nlohmann::ordered_json document;
  document["inputs"] = {{"load", std::stod(c.load)},
                        {"span_m", std::stod(c.span)},
                        {"spacing_m", std::stod(c.spacing)},
                        {"limit", r.limit},
                        {"stress", stress_in_json(r.table)},
                        {"slope", std::stod(c.slope)},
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
  return document.dump(2) + "\n";
}

/// The roof of a selection by the whole check, with its values as they were used.
struct CheckedRoof {
  CheckInput roof;
  CheckEcho echo;
  int row_number = 1;
};

CheckedRoof checked_roof(const SelectOptions& options) {
  checked_choice(format_option, options.format, {"text", "json"});
  if (options.load) throw UsageError{"options --load and --dead: give one of them (a load for the tables, or the roof's loads for the check)"};
  CheckBasis basis;
  basis.units = checked_units(units_option, options.units);
  CheckedRoof c;
  const CheckedSpan span = checked_span(options.span);
  c.row_number = span.row_number;
  basis.span_m = span.span_m;
  basis.limit = checked_check_limit(check_limit_option, options.limit);
  if (options.stress) basis.table_stress = checked_stress(stress_option, *options.stress, basis.units);
  basis.slope = checked_number(select_slope_option, options.slope, true);
  basis.spacing_m = checked_number(spacing_option, options.spacing, false);
  basis.self_weight = !options.no_self_weight;
  // Any section of the catalogue stands in until each is checked in turn.
  c.roof = checked_check_input(options.check, basis, lip_channel_catalogue().front(), c.echo);
  return c;
}

/// The roof in words, for the selection's heading.
std::string roof_in_words(const CheckedRoof& c) {
  const CheckEcho& e = c.echo;
  const CheckInput& in = c.roof;
  const std::string unit(load_unit_text(e.units));
  std::string words = "purlins " + e.spacing + " m apart, slope " + e.slope + ", dead load " + e.dead + " " + unit;
  if (!e.snow.empty()) words += ", snow " + e.snow + " " + unit + (in.loads.heavy_snow ? " (heavy-snow area)" : "");
  if (!e.wind.empty()) words += ", wind " + e.wind + " " + unit;
  words += ", " + std::to_string(in.bracing.sag_rods) + (in.bracing.sag_rods == 1 ? " sag rod" : " sag rods");
  if (in.table_stress)
    words += ", long-term stress " + e.table_stress + " kg/cm2";
  else
    words += ", SSC400";
  words += ", deflection L/" + e.limit + (in.self_weight ? ", own weight counted" : ", own weight not counted");
  return words;
}

std::string holding_text(const CheckedRoof& c, const std::vector<CheckedSection>& sections) {
  const std::string asked = " at " + c.echo.span + " m (" + roof_in_words(c) + ")";
  if (sections.empty()) return "No section of the catalogue holds every check" + asked + ".\n";
  std::string out = "Sections for which every check holds" + asked + ", lightest first:\n";
  char line[160];
  std::snprintf(line, sizeof line, "%-18s %11s %9s  %s\n", "section", "mass (kg/m)", "max ratio", "governs");
  out += line;
  for (const CheckedSection& s : sections) {
    std::snprintf(line, sizeof line, "%-18s %11s %9.3f  %s, %s\n", designation_of(s.section).c_str(),
                  significant_text(s.properties.mass_kg_m, 3).c_str(), s.result.max_ratio,
                  s.result.governing_case.c_str(), s.result.governing_check.c_str());
    out += line;
  }
  return out + "Each is checked as 'purlin check' checks it. " + std::string(check_not_covered) + "\n";
}

std::string holding_json(const CheckedRoof& c, const std::vector<CheckedSection>& sections) {
  const CheckEcho& e = c.echo;
  nlohmann::ordered_json document;
  document["inputs"] = {{"span_m", std::stod(e.span)}, {"spacing_m", std::stod(e.spacing)},
                        {"slope", std::stod(e.slope)}, {"dead", std::stod(e.dead)},
                        {"snow", e.snow.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(std::stod(e.snow))},
                        {"wind", e.wind.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(std::stod(e.wind))},
                        {"sag_rods", c.roof.bracing.sag_rods}, {"limit", std::stod(e.limit)},
                        {"units", e.units == LoadUnits::si ? "si" : "kgf"}, {"self_weight", c.roof.self_weight}};
  document["units"] = {{"load", load_unit_text(e.units)}, {"mass", "kg/m"}, {"span", "m"}};
  document["not_checked"] = check_not_covered;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const CheckedSection& s : sections)
    list.push_back({{"section", designation_of(s.section)},
                    {"mass_kg_m", s.properties.mass_kg_m},
                    {"max_ratio", s.result.max_ratio},
                    {"governing_case", s.result.governing_case},
                    {"governing_check", s.result.governing_check}});
  document["sections"] = std::move(list);
  return document.dump(2) + "\n";
}

int select_by_check(const SelectOptions& options) {
  const CheckedRoof c = checked_roof(options);
  const std::vector<CheckedSection> sections = sections_that_hold(c.roof);
  const int shown = show(options.format == "json" ? holding_json(c, sections) : holding_text(c, sections));
  return sections.empty() || shown != 0 ? 1 : 0;
}

int select_by_tables(const SelectOptions& options) {
  if (const OptionSpec* option = check_option_given(options.check))
    throw without_effect(*option, "it is one of the check's, which --dead asks for");
  const CheckedSelect checked = checked_select(options);
  const std::vector<SelectedSection> sections = select_sections(checked.request);
  const int shown =
      show(options.format == "json" ? selection_json(checked, sections) : selection_text(checked, sections));
  return sections.empty() || shown != 0 ? 1 : 0;
}

}  // namespace

std::function<int()> select_command(CommandOptions& options) {
  auto typed = std::make_shared<SelectOptions>();
  options.value(load_option, typed->load);
  options.value(span_option, typed->span);
  options.value(spacing_option, typed->spacing);
  options.value(limit_option, typed->limit);
  options.value(stress_option, typed->stress);
  options.value(select_slope_option, typed->slope);
  options.value(units_option, typed->units);
  options.flag(no_self_weight_option, typed->no_self_weight);
  options.value(format_option, typed->format);
  declare_check_loads(options, typed->check);
  options.examples("  purlin select --load 150 --span 4.05\n"
                   "  purlin select --units si --load 600 --span 4.5 --spacing 1.8 --slope 30\n"
                   "  purlin select --span 4.5 --slope 30 --dead 30 --wind -150 --sag-rods 1\n");
  return [typed] { return typed->check.dead ? select_by_check(*typed) : select_by_tables(*typed); };
}

}  // namespace purlin
