#include "command_line/table_command.h"

#include <memory>

#include "command_line/command_output.h"
#include "command_options/option_values.h"
#include "command_line/table_input_options.h"
#include "printing/module_loader.h"
#include "report/table_formats.h"
#include "runtime/exit_status.h"

namespace purlin {
namespace {

const OptionSpec format_option{"--format", "FORMAT", "text (default), report (the printer's), csv or json",
                               "text, report, csv or json"};
const OptionSpec output_option{"-o,--output", "FILE", "write FILE whole; a .pdf file is typeset",
                               "a file to write"};
const OptionSpec print_option{"--print", "", "send the table to the print system", ""};

const Document table_document{format_option, "report", "table's records", "typeset report", "text"};

/// The options of `purlin table`, as typed.
struct TableOptions {
  TableInputOptions table;
  std::string format = "text";
  std::optional<std::string> encoding;
  std::optional<std::string> output;  // -o as given, an empty name too
  std::string paper;
  bool print = false;
};

TableRequest checked_table(const TableOptions& options) {
  TableRequest table = checked_table_request(options.table);
  checked_choice(format_option, options.format, {"text", "report", "csv", "json"});
  for (const std::string_view ending : {".svg", ".png"})
    if (has_ending(options.output.value_or(""), ending))
      throw UsageError{"option -o: a " + std::string(ending) + " file is a chart, which 'purlin chart' draws; "
                       "a table is text, CSV, JSON or a .pdf file"};
  check_document_output(table_document, options.format, options.output.value_or(""), options.paper, options.print,
                        options.encoding.has_value());
  checked_encoding(options.encoding);
  return table;
}

/// The table's bytes for the output chosen, from its report: a .pdf file gets it typeset.
Outcome<std::string> table_bytes(const TableRequest& table, const std::string& report, const TableOptions& options) {
  if (options.format == "csv") return table_csv(table);
  if (options.format == "json") return table_json(table);
  if (!has_ending(options.output.value_or(""), ".pdf")) return report;  // as text, converted when given out
  return typeset_printout(report, bytes_of(table.name), options.paper);
}

int run_table(const TableOptions& options) {
  const TableRequest table = checked_table(options);
  // The whole output is made before any of it is written: a failure of the calculation ends
  // the program with its report and leaves no output behind.
  const std::string report = table_report(table);
  Outcome<std::string> bytes = table_bytes(table, report, options);
  if (!bytes) {
    say("purlin: the table could not be made: " + bytes.reason());
    return exit_io_failure;
  }
  CommandOutput output{*bytes, options.format == "report", std::nullopt, std::string(bytes_of(table.name)),
                       options.output};
  if (options.format == "text" && !has_ending(options.output.value_or(""), ".pdf"))
    set_text(output, *bytes, checked_encoding(options.encoding));
  if (options.print) output.printout = report;  // the printer's records, whatever the file holds
  return give_output(output);
}

}  // namespace

std::function<int()> table_command(CommandOptions& options) {
  auto typed = std::make_shared<TableOptions>();
  declare_table_input(options, typed->table);
  options.value(format_option, typed->format);
  options.value(encoding_option, typed->encoding);
  options.value(output_option, typed->output);
  options.value(paper_option, typed->paper);
  options.flag(print_option, typed->print);
  options.examples("  purlin table --slope 25 --ix 100 --zx 20 --format csv -o table.csv\n"
                   "  purlin table --section C-100x50x20x2.3 --slope 25 -o C-100x50x20x2.3.pdf\n");
  return [typed] { return run_table(*typed); };
}

}  // namespace purlin
