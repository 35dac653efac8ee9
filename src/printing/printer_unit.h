#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "record/collected_output.h"
#include "record/text_unit.h"

/// The printer unit: the records of one printed table, collected as one print job titled with
/// the section name, and given its way out when the unit is closed.
namespace purlin {

class PrinterUnit {
 public:
  /// A fresh unit, "PRN", whose job is titled `title` (the section name, code page 932).
  explicit PrinterUnit(std::string_view title) : title_(title), unit_(&job_, "PRN") {}
  PrinterUnit(const PrinterUnit&) = delete;
  PrinterUnit& operator=(const PrinterUnit&) = delete;

  TextUnit& unit() { return unit_; }

  /// Finishes the unit's line and hands the job over (see print_or_keep); the notice of a
  /// printout that was not printed, or nothing. A closed unit holds nothing more.
  std::optional<std::string> close();

 private:
  std::string title_;
  CollectedOutput job_;
  TextUnit unit_;
};

}  // namespace purlin
