#include "command_line/table_command.h"

#include <unistd.h>

#include <iostream>

#include "command_line/file_output.h"
#include "command_line/option_values.h"
#include "command_line/table_formats.h"
#include "console/print_notices.h"
#include "console/utf8_terminal.h"
#include "module_door/module_door.h"
#include "printout/printout_delivery.h"
#include "runtime/fd_write.h"

namespace purlin {
namespace {

TableRequest checked_table(const TableOptions& options) {
  TableRequest table = checked_table_request(options.table);
  if (options.format != "report" && options.format != "csv" && options.format != "json")
    throw bad_value("--format", takes_format, options.format);
  if (!options.paper.empty() && options.paper != "a4" && options.paper != "letter")
    throw bad_value("--paper", takes_paper, options.paper);
  if (options.output.ends_with(".pdf") && options.format != "report")
    throw UsageError{"option -o: a .pdf file is the typeset report; --format " + options.format +
                     " cannot go into it"};
  return table;
}

/// The table's bytes for the output chosen: a .pdf file gets the typeset report.
Outcome<std::string> table_bytes(const TableRequest& table, const TableOptions& options) {
  if (options.format == "csv") return table_csv(table);
  if (options.format == "json") return table_json(table);
  std::string report = table_report(table);
  if (!options.output.ends_with(".pdf")) return report;
  return typeset_printout(report, bytes_of(table.name), options.paper);
}

/// Standard output gets the bytes; a UTF-8 terminal gets the report as the screen does.
void write_to_standard_output(const std::string& bytes, bool report) {
  if (report && ::isatty(STDOUT_FILENO) == 1 && locale_is_utf8()) {
    Utf8TerminalOutput terminal(STDOUT_FILENO);
    (void)terminal.write(bytes);
    return;
  }
  write_unexamined(STDOUT_FILENO, bytes);
}

}  // namespace

int run_table(const TableOptions& options) {
  const TableRequest table = checked_table(options);
  // The whole output is made before any of it is written: a failure of the calculation ends
  // the program with its report and leaves no output behind.
  Outcome<std::string> bytes = table_bytes(table, options);
  if (!bytes) {
    std::cerr << "purlin: the table could not be made: " << bytes.reason() << "\n";
    return 1;
  }
  int status = 0;
  if (options.print) {
    const std::string report = options.format == "report" ? *bytes : table_report(table);
    std::optional<std::string> notice =
        print_or_keep(report, bytes_of(table.name), waiting_line_on_the_terminal());
    if (notice) {
      std::cerr << *notice << "\n";
      status = 1;
    }
  }
  if (!options.output.empty()) {
    Outcome<Done> written = write_whole_file(options.output, *bytes);
    if (!written) {
      std::cerr << "purlin: " << written.reason() << "\n";
      return 1;
    }
  } else if (!options.print) {
    write_to_standard_output(*bytes, options.format == "report");
  }
  return status;
}

void add_table_options(CLI::App& table, TableOptions& options) {
  add_table_input_options(table, options.table);
  table.add_option("--format", options.format, "report (default), csv or json")->type_name("FORMAT");
  table.add_option("-o,--output", options.output, "write FILE whole; a .pdf file is typeset")
      ->type_name("FILE");
  table.add_option("--paper", options.paper, "a4 or letter for a PDF (default: the system's)")
      ->type_name("PAPER");
  table.add_flag("--print", options.print, "send the table to the print system");
}

}  // namespace purlin
