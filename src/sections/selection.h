#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/load_calculation.h"
#include "sections/lip_channel.h"

/// Choosing sections from the catalogue: the engineer's question, which section carries this
/// roof load at this span.
namespace purlin {

/// The calculation's input for a section of these properties: its rounded Ix and Zx read as
/// the dialog reads the same figures typed from the handbook, so its table is the dialog's table
/// for them; the rest of `request`'s input is kept.
TableInput table_input_of(const SectionProperties& properties, TableInput request);

struct SelectionRequest {
  double load = 0;      // per m2 of roof, in the units of `table`
  int row_number = 1;   // the table's row read: the span asked, or the next longer row
  int limit = 200;      // the deflection limit L/limit: one of the table's columns
  bool self_weight = true;  // the section's own weight is added to the load
  TableInput table;     // the stress, the slope, the spacing and the units; Ix and Zx unused
  int sag_rods = 0;     // for the weak axis: 0; 1 at mid-span; 2 at the thirds
  bool strong_axis_only = false;  // the tables' reading alone, the weak axis not checked
  /// On a slope the load along the roof bends the section about its weak axis: checked too,
  /// unless only the tables' reading is asked.
  bool weak_axis_checked() const { return table.slope > 0 && !strong_axis_only; }
};

/// What decides a section: its deflection load, its long-term stress load, or the weak axis.
enum class SelectionGoverns { deflection, long_term, weak_axis };
/// Their words: "deflection", "long-term", "weak axis".
const char* name_of(SelectionGoverns governs);

/// A section that carries the load, and its two loads at the row read.
struct SelectedSection {
  LipChannel section;
  SectionProperties properties;
  std::string designation;  // written once, for the order of the list
  double self_weight = 0;  // its own weight per m2 of roof (0 when not counted)
  double required = 0;     // the load and its own weight: what both loads must reach
  std::int64_t deflection_load = 0;  // for the limit asked
  std::int64_t stress_load = 0;      // long-term
  /// On a slope, the long-term case as the check takes it (at the row's span): the stresses
  /// about both axes over the table's stress, and without rods the weak axis's deflection over
  /// its limit; nothing when the weak axis is not checked.
  std::optional<double> weak_stress_ratio, weak_deflection_ratio;
  /// The larger of the two weak-axis ratios; 0 when they are not checked.
  double weak_axis_ratio() const;
  /// The check most used: the required load over each load of the row, or the weak axis's
  /// ratio; of equal ones the first of deflection, long-term, weak axis.
  SelectionGoverns governs() const;
};

/// The catalogue's sections whose deflection load for the limit and long-term stress load, in
/// their table's row at the span, are both at least the load plus their own weight per m2 of
/// roof; lightest first, the same mass by designation. The row is computed whatever the stop
/// rule of a printed table says: a table that stops printing still tells what the section
/// carries at a longer span.
std::vector<SelectedSection> select_sections(const SelectionRequest& request);

}  // namespace purlin
