#pragma once

#include <cstdint>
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
};

/// A section that carries the load, and its two loads at the row read.
struct SelectedSection {
  LipChannel section;
  SectionProperties properties;
  std::string designation;  // written once, for the order of the list
  double self_weight = 0;  // its own weight per m2 of roof (0 when not counted)
  double required = 0;     // the load and its own weight: what both loads must reach
  std::int64_t deflection_load = 0;  // for the limit asked
  std::int64_t stress_load = 0;      // long-term
  bool deflection_governs() const { return deflection_load <= stress_load; }
};

/// The catalogue's sections whose deflection load for the limit and long-term stress load, in
/// their table's row at the span, are both at least the load plus their own weight per m2 of
/// roof; lightest first, the same mass by designation. The row is computed whatever the stop
/// rule of a printed table says: a table that stops printing still tells what the section
/// carries at a longer span.
std::vector<SelectedSection> select_sections(const SelectionRequest& request);

}  // namespace purlin
