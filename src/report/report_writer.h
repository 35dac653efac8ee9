#pragma once

#include "calc/load_calculation.h"
#include "calc/load_table_input.h"
#include "textio/text_unit.h"

/// Writes the load table to the screen or the printer: the page heading, the rows in groups of
/// five with an empty line after each group, and a new page with the whole heading again after
/// every forty rows.
namespace purlin {

class ReportWriter {
 public:
  explicit ReportWriter(TextUnit& unit) : unit_(unit) {}

  /// The title, data and allowable-stress blocks.
  void write_page_heading(const LoadTableInput& input);
  /// The column heading; a new table's grouping starts here.
  void write_column_heading();
  /// One row, then the empty line after a group of five and the new page after forty.
  void write_row_line(const LoadTableInput& input, const LoadTableRow& row);
  /// The final new-page record.
  void write_table_end();

 private:
  TextUnit& unit_;
  int rows_in_group_ = 0;
  int rows_on_page_ = 0;
};

}  // namespace purlin
