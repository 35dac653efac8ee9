#pragma once

#include <string_view>

#include "calc/load_calculation.h"
#include "record/text_unit.h"
#include "report/table_request.h"

/// Writes the load table to the screen or the printer: the page heading, the rows in groups of
/// five with an empty line after each group, and a new page with the whole heading again after
/// every forty rows.
namespace purlin {

/// The heading's line of the allowable stress (1600 or 1400 kg/cm2, or under SI units 156.9 or
/// 137.3 N/mm2), with its four leading blanks.
std::string_view allowable_stress_text(float allowable_stress, LoadUnits units = LoadUnits::kgf);

class ReportWriter {
 public:
  /// A writer of the table `table` asks for: every page heading shows its name and inputs (a
  /// spacing other than 1 in a line of its own).
  ReportWriter(TextUnit& unit, const TableRequest& table) : unit_(unit), table_(table) {}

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
  const TableRequest& table_;
  int rows_in_group_ = 0;
  int rows_on_page_ = 0;
};

/// Writes the whole table `table` asks for to `unit`, computing each row as it goes: the page
/// heading, the rows until the table ends, the final new page. A failure of the calculation
/// ends the program where it arises, after what was written before it.
void write_load_table(TextUnit& unit, const TableRequest& table);

}  // namespace purlin
