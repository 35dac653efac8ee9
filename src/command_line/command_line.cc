#include "command_line/command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "codepage/cp932.h"
#include "command_line/file_output.h"
#include "command_line/table_formats.h"
#include "console/utf8_terminal.h"
#include "printout/printout.h"
#include "record/field_read.h"
#include "runtime/fd_write.h"
#include "runtime/version.h"

namespace purlin {
namespace {

/// A usage error: the one line that says what is wrong, before the pointer to the help.
struct UsageError {
  std::string line;
};

/// What each option takes, as a usage error says it.
constexpr std::string_view takes_stress = "1600 or 1400 (the long-term allowable stress, kg/cm2)";
constexpr std::string_view takes_slope = "a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10)";
constexpr std::string_view takes_ix = "a number above 0 (the second moment of area, cm4)";
constexpr std::string_view takes_zx = "a number above 0 (the section modulus, cm3)";
constexpr std::string_view takes_name =
    "a text of at most 30 columns, without control characters, that Shift-JIS can hold";
constexpr std::string_view takes_format = "report, csv or json";
constexpr std::string_view takes_paper = "a4 or letter";

/// The options of `purlin table`, as typed.
struct TableOptions {
  std::string stress = "1600";
  std::optional<std::string> slope, ix, zx;
  std::string name;
  std::string format = "report";
  std::string output;
  std::string paper;
  bool print = false;
};

UsageError bad_value(std::string_view option, std::string_view takes, const std::string& given) {
  return {"option " + std::string(option) + " takes " + std::string(takes) + ", not '" + given + "'"};
}

/// A number read exactly as the dialog reads the same text typed as an answer; refused when the
/// dialog's reader would cut it short or turn it down.
std::optional<float> dialog_number(const std::string& text) {
  if (text.empty() || text.size() > real_field_width || text.find(',') != std::string::npos)
    return std::nullopt;
  FieldResult<float> field = read_real_field(text);
  if (!field.ok()) return std::nullopt;
  return field.value;
}

float checked_number(std::string_view option, std::string_view takes,
                     const std::optional<std::string>& text, bool zero_allowed) {
  if (!text) throw UsageError{"option " + std::string(option) + " is required: " + std::string(takes)};
  std::optional<float> value = dialog_number(*text);
  if (!value || *value < 0 || (*value == 0 && !zero_allowed)) throw bad_value(option, takes, *text);
  return *value;
}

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
  if (options.stress != "1600" && options.stress != "1400")
    throw bad_value("--stress", takes_stress, options.stress);
  TableRequest table;
  table.input.allowable_stress = options.stress == "1600" ? 1600.0f : 1400.0f;
  table.input.roof_slope = checked_number("--slope", takes_slope, options.slope, true);
  table.input.ix = checked_number("--ix", takes_ix, options.ix, false);
  table.input.zx = checked_number("--zx", takes_zx, options.zx, false);
  table.name = checked_name(options.name);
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
  table.add_option("--stress", options.stress, "long-term allowable stress, kg/cm2: 1600 (default) or 1400")
      ->type_name("KG");
  table.add_option("--slope", options.slope, "roof slope number, 0 or more: 25 is a rise of 2.5 in 10")
      ->type_name("N REQUIRED");
  table.add_option("--ix", options.ix, "second moment of area in cm4, above 0")->type_name("CM4 REQUIRED");
  table.add_option("--zx", options.zx, "section modulus in cm3, above 0")->type_name("CM3 REQUIRED");
  table.add_option("--name", options.name, "section name for the heading, at most 30 columns")
      ->type_name("TEXT");
  table.add_option("--format", options.format, "report (default: the printer's records), csv or json")
      ->type_name("FORMAT");
  table.add_option("-o,--output", options.output, "write FILE whole; FILE.pdf gets the typeset report")
      ->type_name("FILE");
  table.add_option("--paper", options.paper, "sheet of a PDF file: a4 or letter (default: the system's)")
      ->type_name("PAPER");
  table.add_flag("--print", options.print, "send the table to the print system, as the dialog's printer does");
}

/// What an option takes, by its name.
std::string_view what_it_takes(std::string_view option) {
  if (option == "--stress") return takes_stress;
  if (option == "--slope") return takes_slope;
  if (option == "--ix") return takes_ix;
  if (option == "--zx") return takes_zx;
  if (option == "--name") return takes_name;
  if (option == "--format") return takes_format;
  if (option == "--paper") return takes_paper;
  return "a file to write";
}

/// The usage error for what the option parser could not take, naming the option.
UsageError usage_error_of(const CLI::ParseError& error) {
  const std::string what = error.what();
  // A value missing after its option: "--ix: 1 required TEXT missing".
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && what.find(':') != std::string::npos) {
    const std::string option = what.substr(0, what.find(':'));
    return {"option " + option + " takes " + std::string(what_it_takes(option)) + ", and none was given"};
  }
  return {what};
}

}  // namespace

int run_command_line(int argc, char** argv) {
  CLI::App app{"purlin: the largest roof loads of a steel purlin, span by span.\n"
               "Without arguments it asks its questions on the terminal (the dialog).",
               "purlin"};
  app.set_version_flag("--version", "purlin " PURLIN_VERSION);
  app.require_subcommand(0, 1);
  app.allow_extras();
  TableOptions options;
  CLI::App* table = app.add_subcommand("table", "one load table without the dialog, for scripts, spreadsheets and PDF files");
  table->allow_extras();
  table->footer("\nExamples:\n"
                "  purlin table --slope 25 --ix 100 --zx 20 --format csv -o table.csv\n"
                "  purlin table --name C-100x50x20x2.3 --slope 25 --ix 80.7 --zx 16.1 -o table.pdf\n"
                "\nSee also: man purlin");
  add_table_options(*table, options);
  try {
    try {
      app.parse(argc, argv);
    } catch (const CLI::Success& done) {
      return app.exit(done);  // --help or --version, on standard output
    } catch (const CLI::ParseError& error) {
      throw usage_error_of(error);
    }
    for (const CLI::App* command : {static_cast<const CLI::App*>(&app), static_cast<const CLI::App*>(table)})
      for (const std::string& extra : command->remaining())
        throw UsageError{(extra.starts_with('-') ? "unknown option " : "unknown command ") + extra};
    if (!table->parsed()) throw UsageError{"a command is required (the commands: table)"};
    return run_table(options);
  } catch (const UsageError& error) {
    std::cerr << "purlin: " << error.line << "\nTry 'purlin --help'.\n";
    return 2;
  }
}

}  // namespace purlin
