#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/io_error.h"

/// Input field readers: the characters of an answer line into values. Each reader takes one
/// field from the first column of the line (the line given without its line end) and says how
/// many bytes of the line the field took, so that a failed read can leave the rest in place.
namespace purlin {

/// Why a field is rejected; each value is the number the failure report shows.
enum class FieldFailure : io_status {
  none = 0,
  invalid_integer = io_invalid_integer,
  repeated_base_mark = io_repeated_base_mark,
  invalid_base = io_invalid_base,
  invalid_real_point = io_invalid_real_point,  // a second "." before any digit
  invalid_real = io_invalid_real,
  real_out_of_range = io_real_out_of_range,
};

template <typename T>
struct FieldResult {
  T value{};
  FieldFailure failure = FieldFailure::none;
  std::size_t consumed = 0;  // bytes of the line the field took, a closing comma included
  bool ok() const { return failure == FieldFailure::none; }
};

inline constexpr std::size_t choice_field_width = 2;
inline constexpr std::size_t real_field_width = 10;
inline constexpr std::size_t text_field_width = 30;

using PurlinName = std::array<char, text_field_width>;

/// The name's 30 bytes, blanks and all.
inline std::string_view bytes_of(const PurlinName& name) { return {name.data(), name.size()}; }

/// An integer from the first 2 columns; blanks and tabs are skipped, a comma ends the field,
/// an empty field is 0. Digits may follow a base mark: "#A" is 10, "2#101" is 5, "8#" is 0.
/// Examples: " 2" -> 2, "  1" -> 0, "1,5" -> 1, "1x" -> invalid_integer, "##" ->
/// repeated_base_mark, "1#" -> invalid_base.
FieldResult<std::int32_t> read_choice_field(std::string_view line);

/// A real from the first 10 columns, cut like the choice field. Syntax: sign, digits with at
/// most one ".", then an exponent "E", "e", "D" or "d" with optional sign, or a sign directly
/// ("1.5+3" is 1500). Rounded to double, then to single. A mantissa with no nonzero digit is +0;
/// beyond the single range is real_out_of_range; too small becomes a subnormal or zero.
/// Examples: " 2 5" -> 25, "1-2" -> 0.01, "1E" -> invalid_real, "1E39" -> real_out_of_range.
FieldResult<float> read_real_field(std::string_view line);

/// The same field rounded once, to double, for what is computed in double (the check): beyond
/// the double range is real_out_of_range. Example: "2.3" -> 2.3 (not 2.2999999523162842).
FieldResult<double> read_double_field(std::string_view line);

/// The first 30 bytes of the line as typed, blank padded; never fails. What no heading or
/// printer may receive becomes a blank: a control byte (below 0x20, and 0x7F), and the first
/// half of a full-width character that the 30th column cuts. Examples: "C\f100" -> "C 100";
/// "A" followed by 15 x "あ" -> "A", 14 x "あ", one blank.
FieldResult<PurlinName> read_text_field(std::string_view line);

}  // namespace purlin
