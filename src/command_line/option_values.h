#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/load_calculation.h"
#include "sections/lip_channel.h"

/// The values of the command line's options: what each takes, and their reading and checking,
/// as the dialog reads and checks the same text typed as an answer.
namespace purlin {

/// A usage error: the one line that says what is wrong, before the pointer to the help.
struct UsageError {
  std::string line;
};

/// What each option takes, as a usage error says it.
inline constexpr std::string_view takes_stress = "1600 or 1400 (the long-term allowable stress, kg/cm2)";
inline constexpr std::string_view takes_stress_si =
    "156.9 or 137.3 (the long-term allowable stress, N/mm2), or 1600 or 1400 (kg/cm2)";
inline constexpr std::string_view takes_slope = "a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10)";
inline constexpr std::string_view takes_ix = "a number above 0 (the second moment of area, cm4)";
inline constexpr std::string_view takes_zx = "a number above 0 (the section modulus, cm3)";
inline constexpr std::string_view takes_name =
    "a text of at most 30 columns, without control characters, that Shift-JIS can hold";
inline constexpr std::string_view takes_format = "report, csv or json";
inline constexpr std::string_view takes_paper = "a4 or letter";
inline constexpr std::string_view takes_section = "a lip channel C-HxAxCxt (mm), such as C-100x50x20x2.3";
inline constexpr std::string_view takes_load = "a number above 0 (the roof load, kg/m2)";
inline constexpr std::string_view takes_load_si = "a number above 0 (the roof load, N/m2)";
inline constexpr std::string_view takes_span = "a number from 1 to 12 (the span, m)";
inline constexpr std::string_view takes_limit = "180, 200, 300, 360, 400, 450 or 600 (the deflection limit L/n)";
inline constexpr std::string_view takes_list_format = "text, csv or json";
inline constexpr std::string_view takes_select_format = "text or json";
inline constexpr std::string_view takes_chart_file = "a file ending in .svg, .png or .pdf (the chart)";
inline constexpr std::string_view takes_spacing = "a number above 0 (the purlin spacing along the roof, m)";
inline constexpr std::string_view takes_units = "kgf or si";
inline constexpr std::string_view takes_mass = "a number 0 or more (the purlin's mass, kg/m)";

/// A usage error naming `option`, what it takes, and what was given instead.
UsageError bad_value(std::string_view option, std::string_view takes, const std::string& given);

/// What the option of that name takes in the command of that name, as a usage error says it.
std::string_view what_it_takes(std::string_view command, std::string_view option);

/// A number read exactly as the dialog reads the same text typed as an answer; nothing when the
/// dialog's reader would cut it short (more than ten columns, a comma) or turn it down.
std::optional<float> dialog_number(const std::string& text);

/// The number of a required option, 0 or more, or above 0 unless `zero_allowed`; a usage error
/// when it is missing or not such a number.
float checked_number(std::string_view option, std::string_view takes,
                     const std::optional<std::string>& text, bool zero_allowed);

/// The units of loads and stresses: kgf (kg/m2, kg/cm2) or si (N/m2, N/mm2).
LoadUnits checked_units(const std::string& units);

/// The long-term allowable stress in kg/cm2, 1600 or 1400; under SI units also given as 156.9
/// or 137.3 N/mm2.
float checked_stress(const std::string& stress, LoadUnits units);

/// The roof load, above 0, in the units asked.
float checked_load(std::string_view option, const std::optional<std::string>& load, LoadUnits units);

/// The purlin spacing, above 0 (m).
float checked_spacing(const std::string& spacing);

/// A lip channel by its designation.
LipChannel checked_section(const std::string& designation);

/// A number as it was used: the shortest decimal that reads back as the same single, with at
/// least `decimals` decimals. Examples: (1.5E2, 0) -> "150", (4.05, 2) -> "4.05", (6, 2) ->
/// "6.00", (4.001, 2) -> "4.001".
std::string number_as_used(float value, int decimals = 0);

/// Texts of the units: "kg/m2" or "N/m2" for loads, "kg/cm2" or "N/mm2" for stresses.
std::string_view load_unit_text(LoadUnits units);
std::string_view stress_unit_text(LoadUnits units);

/// The long-term allowable stress as the units show it: 1600 (kg/cm2), or 156.9 (N/mm2).
std::string stress_text(float allowable_stress, LoadUnits units);

/// What a table, a selection and a chart do not check, said where they are read.
inline constexpr std::string_view strong_axis_only =
    "Strong axis only: the loads bound the load normal to the roof. On a slope the part along the "
    "roof bends the purlin about its weak axis, which is not checked here (it is taken as held by "
    "sag rods or the roofing); for a roof with its own loads, use 'purlin check'.";

}  // namespace purlin
