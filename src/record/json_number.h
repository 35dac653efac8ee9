#pragma once

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <optional>

/// Numbers as every JSON document of the program gives them.
namespace purlin {

/// A single as it was used, as a JSON number: the double nearest the shortest decimal that reads
/// back as the same single, so that a JSON reader gets the value as typed. Examples: 0.01f ->
/// 0.01 (not 0.009999999776482582), 1.8f -> 1.8, 25f -> 25.0.
inline double as_json_number(float value) {
  char digits[64];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits - 1, value);
  *end = '\0';
  return std::strtod(digits, nullptr);
}

/// A double computed, as a JSON number: the double nearest it rounded to 15 significant digits,
/// the digits a double holds for certain, so that the JSON's shortest text for it carries no
/// digits of rounding. Examples: 50 * 2.3 (114.99999999999999) -> 115, 0.1 + 0.2 -> 0.3,
/// 1597.5554003320874 -> 1597.55540033209.
inline double computed_json_number(double value) {
  char digits[64];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits - 1, value, std::chars_format::general, 15);
  *end = '\0';
  return std::strtod(digits, nullptr);
}

/// Every number of `document` that is not whole, as computed_json_number() gives it: a value
/// given (the shortest decimal of its single) keeps its digits.
inline void round_computed_numbers(nlohmann::ordered_json& document) {
  if (document.is_number_float()) {
    document = computed_json_number(document.get<double>());
  } else if (document.is_structured()) {
    for (nlohmann::ordered_json& element : document) round_computed_numbers(element);
  }
}

/// A single that may not have been given, kept as a double, as a JSON number; null when it was
/// not given.
inline nlohmann::ordered_json as_json_number(const std::optional<double>& value) {
  return value ? nlohmann::ordered_json(as_json_number(static_cast<float>(*value))) : nlohmann::ordered_json();
}

}  // namespace purlin
