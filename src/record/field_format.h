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

/// The 3-digit groups 0 .. 999, each in 4 bytes: its 3 digits with leading zeros ("007") or
/// with leading blanks ("  7"), then a blank, so that a group is copied in one store.
struct DigitGroups {
  char zeros[1000][4];
  char blanks[1000][4];
};
inline constexpr DigitGroups digit_groups = [] {
  DigitGroups groups{};
  for (int n = 0; n < 1000; ++n) {
    const char digits[3] = {char('0' + n / 100), char('0' + n / 10 % 10), char('0' + n % 10)};
    const int leading = n >= 100 ? 0 : n >= 10 ? 1 : 2;
    for (int i = 0; i < 3; ++i) {
      groups.zeros[n][i] = digits[i];
      groups.blanks[n][i] = i < leading ? ' ' : digits[i];
    }
    groups.zeros[n][3] = groups.blanks[n][3] = ' ';
  }
  return groups;
}();

/// A load of a table's row in 6 columns, as format_integer writes it, with a blank after it:
/// the field's 6 bytes and a 7th, a blank, that the field must have behind it. Loads of 0 to
/// 999999 are two groups of the tables; any other goes through format_integer (and the 7th
/// byte is left as it is). Examples: 2642 -> "  2642 ", 89600 -> " 89600 ", 7 -> "     7 ".
inline void edit_load_field(std::int64_t value, char* out) {
  if (static_cast<std::uint64_t>(value) >= 1000000) {
    format_integer(value, 6, out);
    return;
  }
  const auto whole = static_cast<std::uint32_t>(value);
  const std::uint32_t high = whole / 1000, low = whole - high * 1000;  // a multiplication
  if (high == 0) {
    __builtin_memcpy(out, "    ", 4);
    __builtin_memcpy(out + 3, digit_groups.blanks[low], 4);
  } else {
    __builtin_memcpy(out, digit_groups.blanks[high], 4);
    __builtin_memcpy(out + 3, digit_groups.zeros[low], 4);
  }
}

/// A span in metres in 6 columns with 2 decimals, as format_real writes it. A single from 1
/// up to 16 is edited from its bits: its significand m and exponent e give the value times 100
/// as m x 100 / 2^(23 - e), rounded half up in integers (the significand times 100 fits 32
/// bits), then its digits from the tables. Any other value goes through format_real.
/// Examples: 1.00f -> "  1.00", 12.0f -> " 12.00", 4.1f (4.0999999...) -> "  4.10".
inline void edit_span_field(float value, char* out) {
  const auto bits = __builtin_bit_cast(std::uint32_t, value);
  if (bits < 0x3F800000u || bits >= 0x41800000u) {  // below 1, from 16, negative, not finite
    format_real(value, 6, 2, out);
    return;
  }
  const unsigned shift = 23 - ((bits >> 23) - 127);  // 20 .. 23
  const std::uint64_t significand = (bits & 0x007FFFFFu) | 0x00800000u;
  const auto hundredths =
      static_cast<std::uint32_t>((significand * 100 + (std::uint64_t{1} << (shift - 1))) >> shift);
  const std::uint32_t whole = hundredths / 100, cents = hundredths - whole * 100;  // 1 .. 16
  __builtin_memcpy(out, digit_groups.blanks[whole], 3);
  out[3] = '.';
  __builtin_memcpy(out + 4, digit_groups.zeros[cents] + 1, 2);
}

/// A text field: the bytes of `value` unchanged, cut or blank-padded to `width`.
void format_text(std::string_view value, std::size_t width, char* out);

}  // namespace purlin
