#pragma once

#include <string>
#include <variant>
#include <vector>

#include "runtime/outcome.h"

/// A workbook (xlsx, written with libxlsxwriter) from a plain description: sheets of headed
/// columns whose numbers stay numbers, each column with its number format and its unit in its
/// header cell. It knows nothing of what is calculated: the caller gives every text in UTF-8.
namespace purlin {

struct WorkbookColumn {
  std::string header;
  std::string unit;           // shown in the header cell as "header (unit)"; empty: none
  std::string number_format;  // as a spreadsheet writes it: "0.00", "0.000", "0"; empty: General
  double width = 12;          // in characters
};

/// A cell: empty, a number, or a text.
using WorkbookCell = std::variant<std::monostate, double, std::string>;

struct WorkbookSheet {
  std::string name;                      // at most 31 characters, none of []:*?/\ ; not two alike
  std::vector<std::string> title_lines;  // above the header, one a row
  std::vector<WorkbookColumn> columns;
  std::vector<std::vector<WorkbookCell>> rows;
};

struct Workbook {
  std::string title, author, program;
  std::vector<WorkbookSheet> sheets;
};

/// The workbook's bytes, or why it could not be made (a sheet's name a spreadsheet refuses, or
/// the library's failure). The library writes only files: it is made in a file of its own in
/// `folder` (the caller's choice, such as the folder the workbook goes to), with the library's
/// own temporary files beside it, and removed before this returns.
Outcome<std::string> workbook_bytes(const Workbook& workbook, const std::string& folder);

}  // namespace purlin
