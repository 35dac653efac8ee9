#include "command_line/option_values.h"

#include <charconv>
#include <cmath>

#include "record/field_read.h"

namespace purlin {

UsageError bad_value(std::string_view option, std::string_view takes, const std::string& given) {
  return {"option " + std::string(option) + " takes " + std::string(takes) + ", not '" + given + "'"};
}

std::optional<float> dialog_number(const std::string& text) {
  if (text.empty() || text.size() > real_field_width || text.find(',') != std::string::npos)
    return std::nullopt;
  FieldResult<float> field = read_real_field(text);
  if (!field.ok()) return std::nullopt;
  return field.value;
}

float checked_number(std::string_view option, std::string_view takes,
                     const std::optional<std::string>& text, bool zero_allowed) {
  if (!text) throw UsageError{"option " + std::string(option) + " is required: " + std::string(takes)};
  std::optional<float> value = dialog_number(*text);
  if (!value || *value < 0 || (*value == 0 && !zero_allowed)) throw bad_value(option, takes, *text);
  return *value;
}

LoadUnits checked_units(const std::string& units) {
  if (units == "kgf") return LoadUnits::kgf;
  if (units == "si") return LoadUnits::si;
  throw bad_value("--units", takes_units, units);
}

float checked_stress(const std::string& stress, LoadUnits units) {
  const std::string_view takes = units == LoadUnits::si ? takes_stress_si : takes_stress;
  std::optional<float> value = dialog_number(stress);
  if (value && (*value == 1600.0f || *value == 1400.0f)) return *value;
  if (value && units == LoadUnits::si && (*value == 156.9f || *value == 137.3f))
    return *value == 156.9f ? 1600.0f : 1400.0f;
  throw bad_value("--stress", takes, stress);
}

float checked_load(std::string_view option, const std::optional<std::string>& load, LoadUnits units) {
  return checked_number(option, units == LoadUnits::si ? takes_load_si : takes_load, load, false);
}

float checked_spacing(const std::string& spacing) {
  return checked_number("--spacing", takes_spacing, spacing, false);
}

LipChannel checked_section(const std::string& designation) {
  Outcome<LipChannel> section = parse_designation(designation);
  if (!section) throw UsageError{"option --section takes " + std::string(takes_section) + ": " + section.reason()};
  return *section;
}

std::string number_as_used(float value, int decimals) {
  char digits[32];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  std::string text(digits, end);
  const std::size_t point = text.find('.');
  const int shown = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  if (shown < decimals) text += (point == std::string::npos ? "." : "") + std::string(decimals - shown, '0');
  return text;
}

std::string_view load_unit_text(LoadUnits units) { return units == LoadUnits::si ? "N/m2" : "kg/m2"; }

std::string_view stress_unit_text(LoadUnits units) { return units == LoadUnits::si ? "N/mm2" : "kg/cm2"; }

std::string stress_text(float allowable_stress, LoadUnits units) {
  if (units == LoadUnits::si) return allowable_stress == 1600.0f ? "156.9" : "137.3";
  return allowable_stress == 1600.0f ? "1600" : "1400";
}

std::string_view what_it_takes(std::string_view command, std::string_view option) {
  if (option == "--stress") return takes_stress;
  if (option == "--slope") return takes_slope;
  if (option == "--ix") return takes_ix;
  if (option == "--zx") return takes_zx;
  if (option == "--name") return takes_name;
  if (option == "--format")
    return command == "sections" ? takes_list_format : command == "select" ? takes_select_format : takes_format;
  if (option == "--paper") return takes_paper;
  if (option == "--section") return takes_section;
  if (option == "--load") return takes_load;
  if (option == "--span") return takes_span;
  if (option == "--limit") return takes_limit;
  if (option == "--spacing") return takes_spacing;
  if (option == "--units") return takes_units;
  if (option == "--mass") return takes_mass;
  return command == "chart" ? takes_chart_file : "a file to write";
}

}  // namespace purlin
