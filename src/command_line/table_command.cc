#include "command_line/table_command.h"

#include <unistd.h>

#include <iostream>
#include <string_view>

#include "codepage/cp932.h"
#include "command_line/file_output.h"
#include "command_line/option_values.h"
#include "command_line/table_formats.h"
#include "console/utf8_terminal.h"
#include "printout/printout.h"
#include "record/field_read.h"
#include "runtime/fd_write.h"
#include "sections/selection.h"

namespace purlin {
namespace {

/// The section name as code page 932, refused when the heading would not show it as given.
PurlinName checked_name(const std::string& given) {
  std::string sjis = given;
  if (locale_is_utf8()) {
    sjis.assign(2 * given.size(), '\0');
    sjis.resize(Cp932Encoder().convert(given, sjis.data()));
    if (sjis.find(geta_mark_cp932) != std::string::npos &&
        given.find(geta_mark_utf8) == std::string::npos)
      throw bad_value("--name", takes_name, given);
  }
  if (sjis.size() > text_field_width) throw bad_value("--name", takes_name, given);
  PurlinName name = read_text_field(sjis).value;
  if (std::string_view(name.data(), sjis.size()) != sjis) throw bad_value("--name", takes_name, given);
  return name;
}

TableRequest checked_table(const TableOptions& options) {
  TableRequest table;
  table.input.allowable_stress = checked_stress(options.stress);
  table.input.roof_slope = checked_number("--slope", takes_slope, options.slope, true);
  std::string default_name;
  if (options.section) {
    // The section's Ix and Zx as the handbook prints them, unless given as well.
    const LipChannel section = checked_section(*options.section);
    const TableInput handbook = table_input_of(properties_of(section), 0, 0);
    table.input.ix = options.ix ? checked_number("--ix", takes_ix, options.ix, false) : handbook.ix;
    table.input.zx = options.zx ? checked_number("--zx", takes_zx, options.zx, false) : handbook.zx;
    default_name = designation_of(section);
  } else {
    table.input.ix = checked_number("--ix", takes_ix, options.ix, false);
    table.input.zx = checked_number("--zx", takes_zx, options.zx, false);
  }
  table.name = checked_name(options.name.value_or(default_name));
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
  return typeset_printout(report, {table.name.data(), table.name.size()}, options.paper);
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
    Outcome<Done> printed = deliver_printout(report, {table.name.data(), table.name.size()});
    if (!printed) {
      std::cerr << "purlin: the printout was not printed: " << printed.reason() << "\n";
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
  // Short enough for 80 columns; a usage error says in full what each option takes.
  table.add_option("--stress", options.stress, "1600 (default) or 1400 kg/cm2, long-term")->type_name("KG");
  table.add_option("--slope", options.slope, "roof slope, 0 or more (25: 2.5 in 10); required")->type_name("N");
  table.add_option("--ix", options.ix, "Ix in cm4, above 0; required without --section")->type_name("CM4");
  table.add_option("--zx", options.zx, "Zx in cm3, above 0; required without --section")->type_name("CM3");
  table.add_option("--section", options.section, "a lip channel, C-100x50x20x2.3: its Ix and Zx")
      ->type_name("C-HxAxCxt");
  table.add_option("--name", options.name, "the heading's section name, at most 30 columns")
      ->type_name("TEXT");
  table.add_option("--format", options.format, "report (default), csv or json")->type_name("FORMAT");
  table.add_option("-o,--output", options.output, "write FILE whole; a .pdf file is typeset")
      ->type_name("FILE");
  table.add_option("--paper", options.paper, "a4 or letter for a PDF (default: the system's)")
      ->type_name("PAPER");
  table.add_flag("--print", options.print, "send the table to the print system");
}

}  // namespace purlin
