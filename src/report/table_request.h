#pragma once

#include <string>

#include "calc/load_calculation.h"
#include "record/field_read.h"

/// What one table is of, as the dialog and the command line ask for it and the report, the
/// table's formats and the chart take it.
namespace purlin {

struct TableRequest {
  PurlinName name{};  // the section name of the heading: code page 932, blank padded
  TableInput input;   // the stress, the slope, Ix, Zx, the spacing and the units
};

/// The section name in UTF-8, trailing blanks left out.
std::string name_in_utf8(const PurlinName& name);

}  // namespace purlin
