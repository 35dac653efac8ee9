#pragma once

#include <string>

#include "calc/load_calculation.h"
#include "record/field_read.h"

/// One load table in the forms the command line writes it.
namespace purlin {

/// What one table is made of: the values of the heading and the calculation's input.
struct TableRequest {
  PurlinName name{};  // code page 932, blank padded, as the dialog keeps it
  TableInput input;
};

/// The records the printer receives for the table: code page 932, with line ends and page
/// feeds as a line printer wants them.
std::string table_report(const TableRequest& table);

/// The table as CSV (RFC 4180, UTF-8): a header line, then one line per span; loads in kg/m2.
std::string table_csv(const TableRequest& table);

/// The table as one JSON object: the inputs as the table used them, and the rows.
std::string table_json(const TableRequest& table);

/// The section name in UTF-8, trailing blanks left out.
std::string name_in_utf8(const PurlinName& name);

}  // namespace purlin
