#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include "calc/load_calculation.h"

/// The units of a table's loads and stresses as every output names them, and what a table does
/// not check.
namespace purlin {

/// The long-term allowable stresses in N/mm2 under SI units: 1600 and 1400 kg/cm2, rounded to
/// 0.1 N/mm2 as the tables of SI quote them (1600 x 0.0980665 = 156.906..., 1400 x 0.0980665 =
/// 137.293...).
inline constexpr double si_stress_high = 156.9, si_stress_low = 137.3;

/// Text made when the program is compiled, up to `capacity` bytes, so that a text holding a
/// number is made from the number.
template <std::size_t capacity>
struct ConstantText {
  std::array<char, capacity> bytes{};
  std::size_t size = 0;

  constexpr ConstantText& append(std::string_view text) {
    for (char byte : text) bytes.at(size++) = byte;
    return *this;
  }
  /// A number x, 0 or more, to one decimal: n = floor(10·x + 0.5) tenths, written as n / 10,
  /// ".", n % 10. Examples: 156.9 -> "156.9", 137.25 -> "137.3", 0.04 -> "0.0".
  constexpr ConstantText& append_one_decimal(double number) {
    const auto tenths = static_cast<unsigned long long>(number * 10 + 0.5);
    append_whole(tenths / 10);
    return append(".").append_whole(tenths % 10);
  }
  constexpr ConstantText& append_whole(unsigned long long number) {
    if (number >= 10) append_whole(number / 10);
    const char digit = static_cast<char>('0' + number % 10);
    return append({&digit, 1});
  }
  constexpr std::string_view view() const { return {bytes.data(), size}; }
};

/// The SI stresses, as the words of what `--stress` takes say them: "156.9 or 137.3".
inline constexpr ConstantText<16> si_stress_choices =
    ConstantText<16>{}.append_one_decimal(si_stress_high).append(" or ").append_one_decimal(si_stress_low);

/// Texts of the units: "kg/m2" or "N/m2" for loads, "kg/cm2" or "N/mm2" for stresses.
constexpr std::string_view load_unit_text(LoadUnits units) { return units == LoadUnits::si ? "N/m2" : "kg/m2"; }
constexpr std::string_view stress_unit_text(LoadUnits units) {
  return units == LoadUnits::si ? "N/mm2" : "kg/cm2";
}

/// The long-term allowable stress (kg/cm2) in the units: 1600 or 1400 (kg/cm2), or 156.9 or
/// 137.3 (N/mm2).
constexpr double stress_in_units(float allowable_stress, LoadUnits units) {
  const bool high = allowable_stress == 1600.0f;
  if (units == LoadUnits::si) return high ? si_stress_high : si_stress_low;
  return high ? 1600 : 1400;
}

/// The long-term allowable stress as the units show it, made from its number: 1600 (kg/cm2), or
/// 156.9 (N/mm2).
inline std::string stress_text(float allowable_stress, LoadUnits units) {
  char digits[16];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, stress_in_units(allowable_stress, units),
                                    std::chars_format::fixed, units == LoadUnits::si ? 1 : 0);
  return std::string(digits, end);
}

/// What a table, a selection and a chart do not check, said where they are read.
inline constexpr std::string_view strong_axis_only =
    "Strong axis only: the loads bound the load normal to the roof. On a slope the part along the "
    "roof bends the purlin about its weak axis, which is not checked here (it is taken as held by "
    "sag rods or the roofing); for a roof with its own loads, use 'purlin check'.";

/// The same in Japanese, in the lines of 32 columns a chart's key sets it in.
inline constexpr std::array<std::string_view, 6> strong_axis_only_japanese_lines = {
    "強軸のみの検定：屋根面に直交する", "荷重を対象とする。屋根面に沿う成分", "による弱軸の曲げは検定しない（サグ",
    "ロッドまたは屋根材で支持されるもの", "とする）。屋根の実荷重は purlin",   "check で検定する。"};

}  // namespace purlin
