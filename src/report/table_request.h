#pragma once

#include <optional>
#include <string>

#include "calc/load_calculation.h"
#include "record/field_read.h"
#include "runtime/outcome.h"

/// What one table is of, as the dialog and the command line ask for it and the report, the
/// table's formats and the chart take it.
namespace purlin {

struct TableRequest {
  PurlinName name{};  // the section name of the heading: code page 932, blank padded
  TableInput input;   // the stress, the slope, Ix, Zx, the spacing and the units
  std::string utf8_name;  // the name as typed at a UTF-8 locale; empty: from `name`
  int through_row = 0;  // --to: every row up to this one (1 to 111), whatever the stop rule; 0: the rule
};

/// The rows of the table asked for: the printed table, or every row through `through_row`.
std::vector<LoadTableRow> rows_of_table(const TableRequest& table);

/// The section name in UTF-8, trailing blanks left out.
std::string name_in_utf8(const PurlinName& name);

/// The table's name in UTF-8, as it was typed where it was typed in UTF-8.
std::string utf8_name_of(const TableRequest& table);

/// A text typed (a name, a designation), converted once: its code page 932 for the records,
/// the sheet and the printer, and its UTF-8 for JSON, CSV and the chart.
struct TypedText {
  std::string cp932;
  std::string utf8;
};

/// `typed` in both character sets. In UTF-8 when `typed_in_utf8` (a UTF-8 locale), and then
/// every character must be one that code page 932 holds; else the Shift-JIS it must be, and
/// every character must have a Unicode one. The reason otherwise, such as "is not UTF-8, the
/// character set of this locale". The geta mark 〓 typed is a character like any other, never a
/// stand-in that lets another pass.
Outcome<TypedText> typed_text(const std::string& typed, bool typed_in_utf8);

/// A section name for the heading, in code page 932 and in UTF-8.
struct HeadingName {
  PurlinName name;
  std::string utf8;
};

/// A section name typed for the heading, converted once as typed_text() converts it; the reason
/// when the heading would not show it as typed: a character set it is not in (see typed_text),
/// more than 30 columns ("does not fit the heading's 30 columns"), or a control character.
Outcome<HeadingName> heading_name(const std::string& typed, bool typed_in_utf8);

}  // namespace purlin
