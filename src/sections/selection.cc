/*
 * Chooses the catalogue sections that carry a requested load. Each section's rounded properties
 * become the input of the load table calculation, one row of that table is computed, and the
 * section is kept when both of its loads reach the required load. The survivors are then sorted,
 * and each can tell which check governs it.
 */
#include "sections/selection.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "calc/load_columns.h"
#include "record/field_read.h"
#include "sections/catalogue.h"

namespace purlin {
namespace {

/// A printed figure as the dialog reads it when it is typed.
float as_typed(double figure) {
  char text[32];
  // Gives the shortest digits that read back as the same double, so 80.7 becomes "80.7". No
  // terminating null is written, hence the explicit length below.
  auto [end, error] = std::to_chars(text, text + sizeof text, figure);
  return read_real_field({text, static_cast<std::size_t>(end - text)}).value;
}

}  // namespace

const char* name_of(SelectionGoverns governs) {
  if (governs == SelectionGoverns::deflection) return "deflection";
  if (governs == SelectionGoverns::long_term) return "long-term";
  return "weak axis";
}

double SelectedSection::weak_axis_ratio() const {
  return std::max(weak_stress_ratio.value_or(0), weak_deflection_ratio.value_or(0));
}

SelectionGoverns SelectedSection::governs() const {
  // Each ratio is the used share of a load: 100 required against loads of 125 and 110 gives 0.80
  // and 0.91, so the long-term stress governs.
  const double by_deflection = required / static_cast<double>(deflection_load);
  const double by_stress = required / static_cast<double>(stress_load);
  if (weak_stress_ratio && weak_axis_ratio() > std::max(by_deflection, by_stress)) return SelectionGoverns::weak_axis;
  // Both ratios divide the same required load, so the smaller load has the larger ratio; a tie
  // goes to deflection.
  return deflection_load <= stress_load ? SelectionGoverns::deflection : SelectionGoverns::long_term;
}

TableInput table_input_of(const SectionProperties& properties, TableInput request) {
  request.ix = as_typed(properties.ix_cm4);
  request.zx = as_typed(properties.zx_cm3);
  return request;
}

std::vector<SelectedSection> select_sections(const SelectionRequest& request) {
  std::vector<SelectedSection> selected;
  for (const LipChannel& section : lip_channel_catalogue()) {
    const SectionProperties properties = properties_of(section);
    const LoadTableRow row = compute_row_at(table_input_of(properties, request.table), request.row_number);
    // The limit selects which deflection load is taken from the row. The required load starts as
    // the requested load alone.
    SelectedSection candidate{section, properties, {}, 0, request.load,
                              row.*deflection_column(request.limit)->load, row.long_term, {}, {}};
    // Must come before the comparison below, because a section has to carry its own weight too.
    if (request.self_weight) {
      candidate.self_weight =
          own_weight_per_m2(properties.mass_kg_m, request.table.spacing, request.table.units);
      candidate.required += candidate.self_weight;
    }
    if (static_cast<double>(candidate.deflection_load) >= candidate.required &&
        static_cast<double>(candidate.stress_load) >= candidate.required) {
      // Written before sorting, which compares this text between sections of equal mass.
      candidate.designation = designation_of(section);
      selected.push_back(std::move(candidate));
    }
  }
  std::sort(selected.begin(), selected.end(), lighter_by_designation<SelectedSection>);
  return selected;
}

}  // namespace purlin
