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

/// The table as CSV (RFC 4180, UTF-8): the lines of inputs (a name, a value and a unit each,
/// under the header "input,value,unit"), an empty line, the table's header line, then one line
/// per span; loads per m2 of roof in the units asked.
std::string table_csv(const TableRequest& table);

/// The table as one JSON object: the inputs as the table used them, the units, what the table
/// does not check, and the rows.
std::string table_json(const TableRequest& table);

/// The section name in UTF-8, trailing blanks left out.
std::string name_in_utf8(const PurlinName& name);

}  // namespace purlin
