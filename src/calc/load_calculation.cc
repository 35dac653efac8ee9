#include "calc/load_calculation.h"

#include <bit>

#include "calc/extended_arithmetic.h"
#include "calc/trig_functions.h"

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

}  // namespace

void LoadTable::start_table(const TableInput& input) {
  allowable_stress_ = input.allowable_stress;
  extended x = divide(input.roof_slope, hundred);
  extended c = checked_cos(checked_atan(checked_tan(x)));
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
  row.w180 = truncate_to_int64(r180);
  row.w200 = truncate_to_int64(r200);
  row.w300 = truncate_to_int64(r300);
  row.w360 = truncate_to_int64(r360);
  row.w400 = truncate_to_int64(r400);
  row.w450 = truncate_to_int64(r450);
  row.w600 = truncate_to_int64(r600);
  row.long_term = truncate_to_int64(stress_base);
  row.short_term = truncate_to_int64(r_short);
  row.span_m = round_to_single(divide(span_cm_, hundred));

  result.printed = !(static_cast<extended>(row.w600) < static_cast<extended>(stop_load));
  if (result.printed) span_step_ = span_step;
  return result;
}

std::vector<LoadTableRow> compute_table(const TableInput& input) {
  LoadTable table;
  table.start_table(input);
  std::vector<LoadTableRow> rows;
  for (int row_number = 1; row_number <= max_table_rows; ++row_number) {
    RowResult result = table.compute_row();
    if (!result.printed) break;
    rows.push_back(result.row);
  }
  return rows;
}

}  // namespace purlin
