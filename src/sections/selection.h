#pragma once

#include <cstdint>
#include <vector>

#include "calc/load_calculation.h"
#include "sections/lip_channel.h"

/// Choosing sections from the catalogue: the engineer's question, which section carries this
/// roof load at this span.
namespace purlin {

/// The calculation's input for a section of these properties: its rounded Ix and Zx read as
/// the dialog reads the same figures typed from the handbook, so its table is the dialog's table
/// for them.
TableInput table_input_of(const SectionProperties& properties, float allowable_stress,
                          float roof_slope);

/// The deflection limits a table gives loads for: L/180 .. L/600.
inline constexpr int deflection_limits[] = {180, 200, 300, 360, 400, 450, 600};

struct SelectionRequest {
  double load = 0;        // kg/m2 of roof
  int span_cm = 0;        // the span asked for, in cm (rounded up to the cm)
  int limit = 200;        // the deflection limit: L/limit
  float allowable_stress = 1600;
  float roof_slope = 0;
};

/// A section that carries the load, and its two loads at the row taken.
struct SelectedSection {
  LipChannel section;
  SectionProperties properties;
  std::int64_t deflection_load = 0;  // for the limit asked
  std::int64_t stress_load = 0;      // long-term
  bool deflection_governs() const { return deflection_load <= stress_load; }
};

struct Selection {
  int row_span_cm = 0;  // the table's row taken: the span asked, or the next longer row
  std::vector<SelectedSection> sections;  // lightest first; the same mass by designation
};

/// The catalogue's sections whose deflection load for the limit and long-term stress load, in
/// the table's row for the span, are both at least the load. A span between two rows is taken
/// at the next longer row, the safe side; a span beyond a section's table fails that section.
Selection select_sections(const SelectionRequest& request);

}  // namespace purlin
