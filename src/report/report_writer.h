#pragma once

#include <string_view>

#include "calc/load_calculation.h"
#include "record/text_unit.h"

/// Writes the load table to the screen or the printer: the page heading, the rows in groups of
/// five with an empty line after each group, and a new page with the whole heading again after
/// every forty rows.
namespace purlin {

/// The heading's line of the allowable stress (1600 or 1400 kg/cm2, or under SI units 156.9 or
/// 137.3 N/mm2), with its four leading blanks.
std::string_view allowable_stress_text(float allowable_stress, LoadUnits units = LoadUnits::kgf);

/// What every page heading of one table shows.
struct ReportHeading {
  std::string_view purlin_name;  // the section name, 30 bytes
  float allowable_stress = 0;    // long-term, kg/cm2: 1600 or 1400
  float slope = 0;               // the slope number: 25 is a rise of 2.5 in 10
  float ix = 0;
  float zx = 0;
  float spacing = 1;             // m; a spacing other than 1 has a line of its own
  LoadUnits units = LoadUnits::kgf;
};

class ReportWriter {
 public:
  ReportWriter(TextUnit& unit, const ReportHeading& heading) : unit_(unit), heading_(heading) {}

  /// The title, data and allowable-stress blocks.
  void write_page_heading();
  /// The column heading; a new table's grouping starts here.
  void write_column_heading();
  /// One row, then the empty line after a group of five and the new page after forty.
  void write_row_line(const LoadTableRow& row);
  /// The final new-page record.
  void write_table_end();

 private:
  TextUnit& unit_;
  const ReportHeading heading_;
  int rows_in_group_ = 0;
  int rows_on_page_ = 0;
};

/// Writes the whole table of `input` to `unit`, computing each row as it goes: the page heading,
/// the rows until the table ends, the final new page. A failure of the calculation ends the
/// program where it arises, after what was written before it.
void write_load_table(TextUnit& unit, const ReportHeading& heading, const TableInput& input);

}  // namespace purlin
