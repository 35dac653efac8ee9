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

/// A single that may not have been given, kept as a double, as a JSON number; null when it was
/// not given.
inline nlohmann::ordered_json as_json_number(const std::optional<double>& value) {
  return value ? nlohmann::ordered_json(as_json_number(static_cast<float>(*value))) : nlohmann::ordered_json();
}

}  // namespace purlin
