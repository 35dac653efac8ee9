#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "calc/extended_arithmetic.h"

/// The rows of the purlin load table: for spans from 100 cm in steps of 10 cm, the largest
/// roof loads (kg/m2, or N/m2) limited by the deflections L/180 .. L/600 and by the long- and
/// short-term bending stress, all corrected by the cosine factor of the slope and shared out
/// over the purlin spacing.
namespace purlin {

inline constexpr int max_table_rows = 111;  // spans 1.00 .. 12.00 m

inline constexpr std::size_t loads_per_row = 9;

struct LoadTableRow {
  float span_m = 0;
  // Loads per m2 of roof in the units asked, whole numbers of 64 bits: one that a 32-bit integer cannot hold is still
  // the large value it is, for the stop test and for the field that shows it as too wide.
  std::int64_t w180 = 0, w200 = 0, w300 = 0, w360 = 0, w400 = 0, w450 = 0, w600 = 0;
  std::int64_t long_term = 0, short_term = 0;
};

/// The units loads are given in: kg/m2 (the dialog's), or N/m2.
enum class LoadUnits { kgf, si };

/// One kilogram-force in newtons.
inline constexpr double newtons_per_kgf = 9.80665;

/// What one table is computed from.
struct TableInput {
  float allowable_stress = 0;  // long-term, kg/cm2: 1600 or 1400
  float slope = 0;             // the slope number: 25 is a rise of 2.5 in 10
  float ix = 0;                // second moment of area, cm4
  float zx = 0;                // section modulus, cm3
  float spacing = 1;           // the purlins' spacing along the roof, m
  LoadUnits units = LoadUnits::kgf;
};

struct RowResult {
  LoadTableRow row;
  bool printed;  // false: the L/600 load fell below 60 and the table ends before this row
};

/// One table's calculation. Every step is rounded exactly where the table's figures need it:
/// "rounded" values are stored singles, "unrounded" ones stay extended.
class LoadTable {
 public:
  /// Computes the cosine factor and the section constants, and starts at the first span.
  void start_table(const TableInput& input);
  /// The next row, for row numbers 1 to 111 in order.
  RowResult compute_row();
  /// Moves on `count` rows without computing them: their spans alone, each the last one plus
  /// the step, rounded, as compute_row takes them (the same for every table).
  void skip_rows(int count);
  /// The load per m2 of roof that `value`, a row's value before truncation, stands for: the
  /// line load shared out over the spacing, divided by it in extended precision and truncated
  /// toward zero; in N/m2 the whole part of that kg/m2 value times 9.80665, taken exactly.
  /// Examples at a spacing of 2: 4161.7 -> 2080 kg/m2, or 20406 N/m2.
  std::int64_t roof_load(float value) const;

  float slope_cos() const { return slope_cos_; }

 private:
  extended deflection_numerator();
  extended stress_numerator();

  float allowable_stress_ = 0;
  float spacing_ = 1;
  LoadUnits units_ = LoadUnits::kgf;
  bool per_m2_as_computed_ = false;  // spacing 1 in kg/m2: a row's values are its loads per m2
  float slope_cos_ = 0;
  float ci_ = 0;  // cos / Ix, rounded to a single: the deflection loads divide by it
  float cz_ = 0;  // rounded cos / Zx: the bending loads divide by it
  float span_cm_ = 0;
  float span_step_ = 0;
  // Each numerator is formed where the table's first row first needs it.
  bool deflection_numerator_known_ = false;
  bool stress_numerator_known_ = false;
  extended deflection_numerator_ = 0;
  extended stress_numerator_ = 0;
};

/// Every printed row of the table of `input`, in order: the rows a report shows.
std::vector<LoadTableRow> compute_table(const TableInput& input);

/// The first `count` rows of the table of `input` (1 to 111; a larger count gives the 111),
/// whatever the stop rule says of them: what a section carries at a span beyond its printed table.
std::vector<LoadTableRow> compute_rows(const TableInput& input, int count);

/// Row `row_number` (1 to 111) of the table of `input`, whatever the stop rule says of it: the
/// first row computed, then the spans of the rows between carried on without their loads, then
/// the row asked. A row's loads depend only on its span, and the first row's are the largest: a
/// failure of any row up to the one asked is the first row's, as when every row is computed.
LoadTableRow compute_row_at(const TableInput& input, int row_number);

/// The load per m2 of roof of a purlin's own weight: its mass (kg/m) over the spacing (m), in
/// kg/m2, or times 9.80665 in N/m2. Examples: 4.06 kg/m at 1.8 m -> 2.2556 kg/m2, 22.12 N/m2.
double own_weight_per_m2(double mass_kg_m, float spacing, LoadUnits units);

/// The span of row `row_number` in cm: 100 for row 1, 10 more for each row after it.
constexpr int row_span_cm(int row_number) { return 100 + 10 * (row_number - 1); }

/// The row number of the shortest row whose span is at least `span_m` as it was typed (its
/// shortest decimals), compared in whole centimetres: 1.00 m is row 1, 1.1 row 2 (1.10 m), 4.05 m
/// is read at row 32 (4.10 m), 4.101 at row 33 (4.20 m); nothing outside 1.00 .. 12.00 m.
std::optional<int> row_number_for_span(float span_m);

}  // namespace purlin
