#pragma once

#include <optional>
#include <string>

#include "calc/load_calculation.h"
#include "record/field_read.h"

/// What one table is of, as the dialog and the command line ask for it and the report, the
/// table's formats and the chart take it.
namespace purlin {

struct TableRequest {
  PurlinName name{};  // the section name of the heading: code page 932, blank padded
  TableInput input;   // the stress, the slope, Ix, Zx, the spacing and the units
  std::string utf8_name;  // the name as typed at a UTF-8 locale; empty: from `name`
};

/// The section name in UTF-8, trailing blanks left out.
std::string name_in_utf8(const PurlinName& name);

/// The table's name in UTF-8, as it was typed where it was typed in UTF-8.
std::string utf8_name_of(const TableRequest& table);

/// A section name typed for the heading, as code page 932: in UTF-8 when `typed_in_utf8` (a
/// UTF-8 locale), else the Shift-JIS it must be. Nothing when the heading would not show it as
/// typed: more than 30 columns, a control character, a character Shift-JIS cannot hold, or bytes
/// that are not valid in the code it was typed in.
std::optional<PurlinName> heading_name(const std::string& typed, bool typed_in_utf8);

}  // namespace purlin
