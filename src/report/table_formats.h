#pragma once

#include <string>

#include "report/table_request.h"

/// One load table in the forms the command line writes it.
namespace purlin {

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

}  // namespace purlin
