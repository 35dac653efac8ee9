#include "sections/selection.h"

#include <algorithm>
#include <charconv>

#include "record/field_read.h"
#include "sections/catalogue.h"

namespace purlin {
namespace {

/// A printed figure as the dialog reads it when it is typed.
float as_typed(double figure) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, figure);
  return read_real_field({text, static_cast<std::size_t>(end - text)}).value;
}

std::int64_t deflection_load_of(const LoadTableRow& row, int limit) {
  switch (limit) {
    case 180: return row.w180;
    case 300: return row.w300;
    case 360: return row.w360;
    case 400: return row.w400;
    case 450: return row.w450;
    case 600: return row.w600;
    default: return row.w200;
  }
}

/// The row a span is read at: the span itself, or the next longer row (tables step 10 cm from
/// 100 cm).
int row_span_for(int span_cm) { return std::max(100, (span_cm + 9) / 10 * 10); }

}  // namespace

TableInput table_input_of(const SectionProperties& properties, float allowable_stress,
                          float roof_slope) {
  return {allowable_stress, roof_slope, as_typed(properties.ix_cm4), as_typed(properties.zx_cm3)};
}

Selection select_sections(const SelectionRequest& request) {
  Selection selection{row_span_for(request.span_cm), {}};
  for (const LipChannel& section : lip_channel_catalogue()) {
    const SectionProperties properties = properties_of(section);
    const std::vector<LoadTableRow> rows = compute_table(
        table_input_of(properties, request.allowable_stress, request.roof_slope));
    auto row = std::find_if(rows.begin(), rows.end(), [&](const LoadTableRow& r) {
      return static_cast<int>(std::lround(r.span_m * 100)) == selection.row_span_cm;
    });
    if (row == rows.end()) continue;  // beyond the section's table
    SelectedSection candidate{section, properties, deflection_load_of(*row, request.limit),
                              row->long_term};
    if (static_cast<double>(candidate.deflection_load) >= request.load &&
        static_cast<double>(candidate.stress_load) >= request.load)
      selection.sections.push_back(candidate);
  }
  std::sort(selection.sections.begin(), selection.sections.end(),
            [](const SelectedSection& a, const SelectedSection& b) {
              if (a.properties.mass_kg_m != b.properties.mass_kg_m)
                return a.properties.mass_kg_m < b.properties.mass_kg_m;
              return designation_of(a.section) < designation_of(b.section);
            });
  return selection;
}

}  // namespace purlin
