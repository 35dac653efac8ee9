#pragma once

#include <optional>
#include <string>
#include <string_view>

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
inline constexpr std::string_view takes_slope = "a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10)";
inline constexpr std::string_view takes_ix = "a number above 0 (the second moment of area, cm4)";
inline constexpr std::string_view takes_zx = "a number above 0 (the section modulus, cm3)";
inline constexpr std::string_view takes_name =
    "a text of at most 30 columns, without control characters, that Shift-JIS can hold";
inline constexpr std::string_view takes_format = "report, csv or json";
inline constexpr std::string_view takes_paper = "a4 or letter";
inline constexpr std::string_view takes_section = "a lip channel C-HxAxCxt (mm), such as C-100x50x20x2.3";
inline constexpr std::string_view takes_load = "a number above 0 (the roof load, kg/m2)";
inline constexpr std::string_view takes_span = "a number above 0 (the span, m)";
inline constexpr std::string_view takes_limit = "180, 200, 300, 360, 400, 450 or 600 (the deflection limit L/n)";
inline constexpr std::string_view takes_list_format = "text, csv or json";
inline constexpr std::string_view takes_chart_file = "a file ending in .svg, .png or .pdf (the chart)";

/// A usage error naming `option`, what it takes, and what was given instead.
UsageError bad_value(std::string_view option, std::string_view takes, const std::string& given);

/// What the option of that name takes, as a usage error says it.
std::string_view what_it_takes(std::string_view option);

/// A number read exactly as the dialog reads the same text typed as an answer; nothing when the
/// dialog's reader would cut it short (more than ten columns, a comma) or turn it down.
std::optional<float> dialog_number(const std::string& text);

/// The number of a required option, 0 or more, or above 0 unless `zero_allowed`; a usage error
/// when it is missing or not such a number.
float checked_number(std::string_view option, std::string_view takes,
                     const std::optional<std::string>& text, bool zero_allowed);

/// The long-term allowable stress, 1600 or 1400.
float checked_stress(const std::string& stress);

/// A lip channel by its designation.
LipChannel checked_section(const std::string& designation);

}  // namespace purlin
