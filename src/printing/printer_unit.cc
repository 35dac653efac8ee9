/*
 * Ends the unit's last line before emptying the job for delivery.
 */
#include "printing/printer_unit.h"

#include "printing/print_or_keep.h"

namespace purlin {

std::optional<std::string> PrinterUnit::close() {
  unit_.finish_line();
  return print_or_keep(job_.take(), title_);
}

}  // namespace purlin
