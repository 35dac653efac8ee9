#include "command_line/table_command.h"

#include <unistd.h>

#include <iostream>
#include <memory>

#include "command_line/option_values.h"
#include "command_line/table_formats.h"
#include "command_line/table_input_options.h"
#include "console/utf8_terminal.h"
#include "printing/delivery_process.h"
#include "printing/module_loader.h"
#include "printing/print_or_keep.h"
#include "runtime/fd_write.h"
#include "runtime/whole_file.h"

namespace purlin {
namespace {

const OptionSpec format_option{"--format", "--format", "FORMAT", "report (default), csv or json",
                               "report, csv or json"};
const OptionSpec output_option{"-o", "-o,--output", "FILE", "write FILE whole; a .pdf file is typeset",
                               "a file to write"};
const OptionSpec paper_option{"--paper", "--paper", "PAPER", "a4 or letter for a PDF (default: the system's)",
                              "a4 or letter"};
const OptionSpec print_option{"--print", "--print", "", "send the table to the print system", ""};

/// The options of `purlin table`, as typed.
struct TableOptions {
  TableInputOptions table;
  std::string format = "report";
  std::string output;
  std::string paper;
  bool print = false;
};

TableRequest checked_table(const TableOptions& options) {
  TableRequest table = checked_table_request(options.table);
  checked_choice(format_option, options.format, {"report", "csv", "json"});
  if (!options.paper.empty()) checked_choice(paper_option, options.paper, {"a4", "letter"});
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

}  // namespace

std::function<int()> table_command(CommandOptions& options) {
  auto typed = std::make_shared<TableOptions>();
  declare_table_input(options, typed->table);
  options.value(format_option, typed->format);
  options.value(output_option, typed->output);
  options.value(paper_option, typed->paper);
  options.flag(print_option, typed->print);
  options.examples("  purlin table --slope 25 --ix 100 --zx 20 --format csv -o table.csv\n"
                   "  purlin table --section C-100x50x20x2.3 --slope 25 -o C-100x50x20x2.3.pdf\n");
  return [typed] { return run_table(*typed); };
}

}  // namespace purlin
