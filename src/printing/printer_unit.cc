#include "printing/printer_unit.h"

#include "printing/delivery_process.h"
#include "printing/print_or_keep.h"

namespace purlin {

std::optional<std::string> PrinterUnit::close() {
  unit_.finish_line();
  return print_or_keep(job_.take(), title_, waiting_line_on_the_terminal());
}

}  // namespace purlin
