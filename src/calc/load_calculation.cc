#include "calc/load_calculation.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "calc/extended_arithmetic.h"

namespace purlin {
namespace {

// The constants by their single-precision bit patterns, so no decimal spelling can shift them.
constexpr float modulus_e = std::bit_cast<float>(0x4A002C80u);     // 2100000 kg/cm2
constexpr float deflection_k = std::bit_cast<float>(0x4299999Au);  // 76.8 = 384/5
constexpr float f180 = std::bit_cast<float>(0x3F0E38E4u);          // 100/180, just above 5/9
constexpr float f200 = std::bit_cast<float>(0x3F000000u);
constexpr float f300 = std::bit_cast<float>(0x3EAAAAABu);
constexpr float f360 = std::bit_cast<float>(0x3E8E38E4u);
constexpr float f400 = std::bit_cast<float>(0x3E800000u);
constexpr float f450 = std::bit_cast<float>(0x3E638E39u);
constexpr float f600 = std::bit_cast<float>(0x3E2AAAABu);
constexpr float moment_m = std::bit_cast<float>(0x44480000u);    // 800 = 8 x 100
constexpr float short_term_s = std::bit_cast<float>(0x3FC00000u);  // 1.5
constexpr float first_span = std::bit_cast<float>(0x42C80000u);  // 100 cm
constexpr float span_step = std::bit_cast<float>(0x41200000u);   // 10 cm
constexpr float stop_load = std::bit_cast<float>(0x42700000u);   // 60 kg/m2
constexpr float hundred = 100.0f;

static_assert(modulus_e == 2100000.0f && moment_m == 800.0f && short_term_s == 1.5f &&
              first_span == 100.0f && span_step == 10.0f && stop_load == 60.0f);

/// The product of an unrounded value and a single, itself unrounded: one x87 operation,
/// rounded once to the 64-bit significand.
extended times(extended a, float b) { return a * static_cast<extended>(b); }

extended plus(extended a, float b) { return a + static_cast<extended>(b); }

/// The cosine of the slope's angle atan(x), as 1 / sqrt(1 + x^2): the same value, free of the
/// loss of an angle rounded near a right angle, whose cosine can come out as a negative
/// nothing. Each operation is rounded to extended precision. Examples: x = 0.25 ->
/// 0.970142500145331894 (1 / sqrt(1.0625)), x = 1 -> 0.707106781186547524, x = 0 -> exactly 1.
extended slope_cosine(extended x) { return divide(1, std::sqrt(1 + x * x)); }

__extension__ typedef __int128 wide_integer;

/// The whole part of `kgf` x 9.80665 toward zero, taken exactly: 9.80665 is 196133 / 20000, and
/// `kgf` is a 64-bit integer over a power of two, so the product is a ratio of 128-bit integers.
/// Beyond 64 bits it is "invalid", as any truncation is. Examples: 20000 -> 196133 exactly,
/// 30000 -> 294199 (294199.5), 100 -> 980.
std::int64_t whole_newtons(extended kgf) {
  // From 2^63 up no whole part fits 64 bits, and an infinity or a NaN has none.
  if (!(std::fabs(kgf) < 0x1p63L)) report_float_exception(FloatException::invalid_operation);
  int exponent = 0;
  const extended fraction = std::frexp(kgf, &exponent);  // kgf = fraction x 2^exponent (0 x 2^0 for 0)
  const int shift = 64 - exponent;                       // kgf = whole / 2^shift, shift 1 or more
  if (shift > 100) return 0;  // below 2^-36
  const auto whole = static_cast<wide_integer>(std::ldexp(fraction, 64));
  const wide_integer newtons = whole * 196133 / (static_cast<wide_integer>(20000) << shift);
  if (newtons > INT64_MAX || newtons < INT64_MIN) report_float_exception(FloatException::invalid_operation);
  return static_cast<std::int64_t>(newtons);
}

}  // namespace

void LoadTable::start_table(const TableInput& input) {
  allowable_stress_ = input.allowable_stress;
  spacing_ = input.spacing;
  units_ = input.units;
  per_m2_as_computed_ = input.spacing == 1.0f && input.units == LoadUnits::kgf;
  // The slope's angle is atan(slope / 100); the loads are divided by its cosine.
  extended c = slope_cosine(divide(input.slope, hundred));
  slope_cos_ = round_to_single(c);
  ci_ = round_to_single(divide(c, input.ix));
  cz_ = round_to_single(divide(slope_cos_, input.zx));
  span_cm_ = first_span;
  span_step_ = 0;
  deflection_numerator_known_ = false;
  stress_numerator_known_ = false;
}

// The numerators of the deflection and bending loads, ((1 / ci) x E x K) and
// ((1 / cz) x allowable stress x M), are the same unrounded values for every row of a table:
// they are formed once, where the first row first needs each, so that a failure is still
// reported at the same point and in the same order.
extended LoadTable::deflection_numerator() {
  if (!deflection_numerator_known_) {
    deflection_numerator_ = times(times(divide(1, ci_), modulus_e), deflection_k);
    deflection_numerator_known_ = true;
  }
  return deflection_numerator_;
}

extended LoadTable::stress_numerator() {
  if (!stress_numerator_known_) {
    stress_numerator_ = times(times(divide(1, cz_), allowable_stress_), moment_m);
    stress_numerator_known_ = true;
  }
  return stress_numerator_;
}

RowResult LoadTable::compute_row() {
  extended s = plus(span_step_, span_cm_);
  span_cm_ = round_to_single(s);
  extended q = times(s, span_cm_);
  float l2 = round_to_single(q);
  float l3 = round_to_single(times(q, span_cm_));

  extended a = divide(deflection_numerator(), l3);
  float deflection_base = round_to_single(a);
  float r180 = round_to_single(times(a, f180));  // the only one formed from the unrounded a
  float r200 = round_to_single(times(deflection_base, f200));
  float r300 = round_to_single(times(deflection_base, f300));
  float r360 = round_to_single(times(deflection_base, f360));
  float r400 = round_to_single(times(deflection_base, f400));
  float r450 = round_to_single(times(deflection_base, f450));
  float r600 = round_to_single(times(deflection_base, f600));

  extended b = divide(stress_numerator(), l2);
  float stress_base = round_to_single(b);
  float r_short = round_to_single(times(b, short_term_s));

  RowResult result{};
  LoadTableRow& row = result.row;
  if (per_m2_as_computed_) {
    // Purlins 1 m apart in kg/m2 (every dialog table): the division by the spacing of 1 is
    // exact, so each load is its single truncated, and the stop test reads the L/600 load.
    row.w180 = truncate_single_to_int64(r180);
    row.w200 = truncate_single_to_int64(r200);
    row.w300 = truncate_single_to_int64(r300);
    row.w360 = truncate_single_to_int64(r360);
    row.w400 = truncate_single_to_int64(r400);
    row.w450 = truncate_single_to_int64(r450);
    row.w600 = truncate_single_to_int64(r600);
    row.long_term = truncate_single_to_int64(stress_base);
    row.short_term = truncate_single_to_int64(r_short);
    row.span_m = round_to_single(static_cast<extended>(span_cm_) / hundred);
    result.printed = !(row.w600 < static_cast<std::int64_t>(stop_load));
    span_step_ = span_step;
    return result;
  }
  row.w180 = roof_load(r180);
  row.w200 = roof_load(r200);
  row.w300 = roof_load(r300);
  row.w360 = roof_load(r360);
  row.w400 = roof_load(r400);
  row.w450 = roof_load(r450);
  row.w600 = roof_load(r600);
  row.long_term = roof_load(stress_base);
  row.short_term = roof_load(r_short);
  row.span_m = round_to_single(divide(span_cm_, hundred));

  // The table ends where the L/600 load per m2 of roof falls below 60 kg/m2, in either units.
  const std::int64_t kgf_w600 = truncate_to_int64(divide(r600, spacing_));
  result.printed = !(static_cast<extended>(kgf_w600) < static_cast<extended>(stop_load));
  span_step_ = span_step;  // a printed table ends at the first row not printed; rows go on past it
  return result;
}

void LoadTable::skip_rows(int count) {
  for (; count > 0; --count) {
    span_cm_ = round_to_single(plus(span_step_, span_cm_));
    span_step_ = span_step;
  }
}

std::int64_t LoadTable::roof_load(float value) const {
  const extended per_m2 = divide(value, spacing_);
  return units_ == LoadUnits::si ? whole_newtons(per_m2) : truncate_to_int64(per_m2);
}

namespace {

/// The first `count` rows of the table, or fewer: with `printed_only`, up to its first row not
/// printed.
std::vector<LoadTableRow> table_rows(const TableInput& input, int count, bool printed_only) {
  LoadTable table;
  table.start_table(input);
  std::vector<LoadTableRow> rows;
  for (int row_number = 1; row_number <= count && row_number <= max_table_rows; ++row_number) {
    RowResult result = table.compute_row();
    if (printed_only && !result.printed) break;
    rows.push_back(result.row);
  }
  return rows;
}

}  // namespace

std::vector<LoadTableRow> compute_table(const TableInput& input) {
  return table_rows(input, max_table_rows, true);
}

std::vector<LoadTableRow> compute_rows(const TableInput& input, int count) {
  return table_rows(input, count, false);
}

LoadTableRow compute_row_at(const TableInput& input, int row_number) {
  LoadTable table;
  table.start_table(input);
  RowResult first = table.compute_row();
  if (row_number <= 1) return first.row;
  table.skip_rows(std::min(row_number, max_table_rows) - 2);
  return table.compute_row().row;
}

double own_weight_per_m2(double mass_kg_m, float spacing, LoadUnits units) {
  const double per_m2 = mass_kg_m / spacing;
  return units == LoadUnits::si ? per_m2 * newtons_per_kgf : per_m2;
}

std::optional<int> row_number_for_span(float span_m) {
  if (!(span_m >= 1 && span_m <= 12.5f)) return std::nullopt;
  // The span as it was typed: the shortest decimals that read back as this single ("1.1", not
  // its bits, which lie a little above 1.10), in whole centimetres rounded up.
  char digits[32];
  const char* end = std::to_chars(digits, digits + sizeof digits, span_m, std::chars_format::fixed).ptr;
  const std::string_view text(digits, static_cast<std::size_t>(end - digits));
  const std::size_t point = std::min(text.find('.'), text.size());
  int span_cm = 0;
  for (char c : text.substr(0, point)) span_cm = span_cm * 10 + (c - '0');
  const std::string_view decimals = point < text.size() ? text.substr(point + 1) : std::string_view();
  for (std::size_t i = 0; i < 2; ++i) span_cm = span_cm * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
  if (decimals.size() > 2) ++span_cm;  // the shortest decimals end in a digit other than 0
  if (span_cm > 1200) return std::nullopt;
  return (span_cm - 100 + 9) / 10 + 1;
}

}  // namespace purlin
