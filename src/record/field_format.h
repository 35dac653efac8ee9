#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Output field editing: values into the fixed-width text of a record. Editing never fails;
/// a value too wide for its field is written as asterisks across the whole field.
namespace purlin {

inline constexpr std::size_t max_field_width = 32;

/// A real in `width` columns with `decimals` decimals, written into `out` (width bytes).
/// The exact value of the single is rounded to `decimals` decimals, a remainder of exactly
/// one half away from zero; a zero integer part has no digit; no plus sign, no exponent;
/// right-justified with blanks. Examples (7 columns, 2 decimals): 100 -> " 100.00",
/// -0.125 -> "   -.13", 0.5 -> "    .50", 10000 -> "*******".
void format_real(float value, std::size_t width, std::size_t decimals, char* out);

/// The real as format_real writes it in `width` columns, without its leading blanks:
/// (25, 7, 3) -> "25.000", (0, 7, 3) -> ".000".
std::string real_text(float value, std::size_t width, std::size_t decimals);

/// A single as it was used: the shortest decimal that reads back as the same single, with at
/// least `decimals` decimals, never an exponent. Examples: (1.5E2, 0) -> "150", (4.05, 2) ->
/// "4.05", (6, 2) -> "6.00", (4.001, 2) -> "4.001".
std::string shortest_text(float value, int decimals = 0);

/// A double with `decimals` decimals, rounded to nearest as printf rounds: (2.2556, 2) ->
/// "2.26", (154.0, 2) -> "154.00".
std::string decimal_text(double value, int decimals);

/// An integer in `width` columns, right-justified; "-" for negative values.
/// Examples (6 columns): 0 -> "     0", -99999 -> "-99999", 1000000 -> "******",
/// 4294967296 -> "******".
void format_integer(std::int64_t value, std::size_t width, char* out);

/// A text field: the bytes of `value` unchanged, cut or blank-padded to `width`.
void format_text(std::string_view value, std::size_t width, char* out);

}  // namespace purlin
