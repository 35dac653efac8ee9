#include "command_line/command_output.h"

#include <unistd.h>

#include <iostream>

#include "console/utf8_terminal.h"
#include "printing/delivery_process.h"
#include "printing/print_or_keep.h"
#include "runtime/fd_write.h"
#include "runtime/whole_file.h"

namespace purlin {
namespace {

/// Standard output gets the bytes; a UTF-8 terminal gets records as the screen does.
void write_to_standard_output(const std::string& bytes, bool records) {
  if (records && ::isatty(STDOUT_FILENO) == 1 && locale_is_utf8()) {
    Utf8TerminalOutput terminal(STDOUT_FILENO);
    (void)terminal.write(bytes);
    return;
  }
  write_unexamined(STDOUT_FILENO, bytes);
}

}  // namespace

int give_output(const CommandOutput& output) {
  int status = 0;
  if (output.printout) {
    std::optional<std::string> notice = print_or_keep(*output.printout, output.title, waiting_line_on_the_terminal());
    if (notice) {
      std::cerr << *notice << "\n";
      status = 1;
    }
  }
  if (!output.file.empty()) {
    Outcome<Done> written = write_whole_file(output.file, output.bytes);
    if (!written) {
      std::cerr << "purlin: " << written.reason() << "\n";
      return 1;
    }
  } else if (!output.printout) {
    write_to_standard_output(output.bytes, output.records);
  }
  return status;
}

}  // namespace purlin
