/*
 * Reads option text into checked values and words the usage errors for what it refuses. Numbers
 * pass through dialog_number, and the checked_ functions add their own range or list of choices
 * and throw a UsageError. Stresses are held in kg/cm2 whatever the units, and stress_text turns
 * them back for display.
 */
#include "command_line/option_values.h"

#include <algorithm>
#include <cctype>

#include "record/field_read.h"
#include "runtime/printable.h"

namespace purlin {
namespace {

std::string_view takes_under(const OptionSpec& option, LoadUnits units) {
  return units == LoadUnits::si && !option.takes_si.empty() ? option.takes_si : option.takes;
}

}  // namespace

UsageError bad_value(const OptionSpec& option, const std::string& given, LoadUnits units) {
  return {"option " + std::string(option.name) + " takes " + std::string(takes_under(option, units)) +
          ", not '" + printable(given) + "'"};
}

UsageError missing(const OptionSpec& option) {
  return {"option " + std::string(option.name) + " is required: " + std::string(option.takes)};
}

std::optional<float> dialog_number(const std::string& text) {
  // An empty answer is 0 to the dialog, and so it is here.
  if (text.size() > real_field_width || text.find(',') != std::string::npos) return std::nullopt;
  FieldResult<float> field = read_real_field(text);
  if (!field.ok()) return std::nullopt;
  return field.value;
}

// An empty text reads as 0, so it passes where `zero_allowed` is set and is refused elsewhere; an
// absent option is an error in both cases.
float checked_number(const OptionSpec& option, const std::optional<std::string>& text, bool zero_allowed,
                     LoadUnits units) {
  if (!text) throw missing(option);
  std::optional<float> value = dialog_number(*text);
  if (!value || *value < 0 || (*value == 0 && !zero_allowed)) throw bad_value(option, *text, units);
  return *value;
}

std::string checked_choice(const OptionSpec& option, const std::string& text,
                           std::initializer_list<std::string_view> choices) {
  if (std::find(choices.begin(), choices.end(), text) == choices.end()) throw bad_value(option, text);
  return text;
}

LoadUnits checked_units(const OptionSpec& option, const std::string& units) {
  // checked_choice has already thrown for other words, so whatever is not "si" here is "kgf".
  return checked_choice(option, units, {"kgf", "si"}) == "si" ? LoadUnits::si : LoadUnits::kgf;
}

float checked_stress(const OptionSpec& option, const std::string& stress, LoadUnits units) {
  std::optional<float> value = dialog_number(stress);
  if (value && (*value == 1600.0f || *value == 1400.0f)) return *value;
  // Under SI "156.9" gives 1600 and "137.3" gives 1400, while under kgf both are refused. The f
  // suffixes matter: as doubles these decimals would not equal the single that was read.
  if (value && units == LoadUnits::si && (*value == 156.9f || *value == 137.3f))
    return *value == 156.9f ? 1600.0f : 1400.0f;
  throw bad_value(option, stress, units);
}

LipChannel checked_section(const OptionSpec& option, const std::string& designation) {
  Outcome<LipChannel> section = parse_designation(designation);
  if (!section)
    throw UsageError{"option " + std::string(option.name) + " takes " + std::string(option.takes) + ": " +
                     section.reason()};
  return *section;
}

// `ending` must be in lower case, since only the path's letters are lowered: "Chart.PNG" with
// ".png" is compared from index 9 - 4 = 5 and matches. The length test keeps that subtraction from
// wrapping round.
bool has_ending(const std::string& path, std::string_view ending) {
  if (path.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(path[path.size() - ending.size() + i])) != ending[i]) return false;
  return true;
}

UsageError without_effect(const OptionSpec& option, std::string_view why) {
  return {"option " + std::string(option.name) + " would have no effect: " + std::string(why)};
}

std::string_view load_unit_text(LoadUnits units) { return units == LoadUnits::si ? "N/m2" : "kg/m2"; }

std::string_view stress_unit_text(LoadUnits units) { return units == LoadUnits::si ? "N/mm2" : "kg/cm2"; }

// Expects 1600 or 1400, as checked_stress returns them; another value would be shown as the lower
// stress.
std::string stress_text(float allowable_stress, LoadUnits units) {
  if (units == LoadUnits::si) return allowable_stress == 1600.0f ? "156.9" : "137.3";
  return allowable_stress == 1600.0f ? "1600" : "1400";
}

}  // namespace purlin
