#include "command_line/command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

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
#include "sections/catalogue.h"
#include "sections/lip_channel.h"
#include "sections/selection.h"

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
constexpr std::string_view takes_section = "a lip channel C-HxAxCxt (mm), such as C-100x50x20x2.3";
constexpr std::string_view takes_load = "a number above 0 (the roof load, kg/m2)";
constexpr std::string_view takes_span = "a number above 0 (the span, m)";
constexpr std::string_view takes_limit = "180, 200, 300, 360, 400, 450 or 600 (the deflection limit L/n)";
constexpr std::string_view takes_list_format = "text, csv or json";

/// The options of `purlin table`, as typed.
struct TableOptions {
  std::string stress = "1600";
  std::optional<std::string> slope, ix, zx;
  std::optional<std::string> section;
  std::optional<std::string> name;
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

float checked_stress(const std::string& stress) {
  if (stress != "1600" && stress != "1400") throw bad_value("--stress", takes_stress, stress);
  return stress == "1600" ? 1600.0f : 1400.0f;
}

LipChannel checked_section(const std::string& designation) {
  Outcome<LipChannel> section = parse_designation(designation);
  if (!section) throw UsageError{"option --section takes " + std::string(takes_section) + ": " + section.reason()};
  return *section;
}

TableRequest checked_table(const TableOptions& options) {
  TableRequest table;
  table.input.allowable_stress = checked_stress(options.stress);
  table.input.roof_slope = checked_number("--slope", takes_slope, options.slope, true);
  std::string default_name;
  if (options.section) {
    // The section's Ix and Zx as the handbook prints them, unless given as well.
    const LipChannel section = checked_section(*options.section);
    const TableInput handbook = table_input_of(section, 0, 0);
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
  table.add_option("--ix", options.ix, "second moment of area in cm4, above 0 (required without --section)")
      ->type_name("CM4");
  table.add_option("--zx", options.zx, "section modulus in cm3, above 0 (required without --section)")
      ->type_name("CM3");
  table.add_option("--section", options.section, "a lip channel whose Ix and Zx the table takes: C-100x50x20x2.3")
      ->type_name("C-HxAxCxt");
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

// ---- purlin sections ---------------------------------------------------------------

std::string catalogue_text(const std::string& format) {
  std::string out;
  if (format == "csv") {
    out = "section,area_cm2,mass_kg_m,ix_cm4,zx_cm3\r\n";
  } else if (format == "text") {
    out = "section              A (cm2)  mass (kg/m)  Ix (cm4)  Zx (cm3)\n";
  }
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const LipChannel& section : lip_channel_catalogue()) {
    const SectionProperties p = properties_of(section);
    const std::string name = designation_of(section);
    const std::string a = significant_text(p.area_cm2, 4), m = significant_text(p.mass_kg_m, 3),
                      ix = significant_text(p.ix_cm4, 3), zx = significant_text(p.zx_cm3, 3);
    if (format == "csv") {
      out += name + "," + a + "," + m + "," + ix + "," + zx + "\r\n";
    } else if (format == "json") {
      list.push_back({{"section", name}, {"area_cm2", p.area_cm2}, {"mass_kg_m", p.mass_kg_m},
                      {"ix_cm4", p.ix_cm4}, {"zx_cm3", p.zx_cm3}});
    } else {
      char line[96];
      std::snprintf(line, sizeof line, "%-18s %9s %12s %9s %9s\n", name.c_str(), a.c_str(),
                    m.c_str(), ix.c_str(), zx.c_str());
      out += line;
    }
  }
  return format == "json" ? list.dump(2) + "\n" : out;
}

int run_sections(const std::string& format) {
  if (format != "text" && format != "csv" && format != "json")
    throw bad_value("--format", takes_list_format, format);
  write_unexamined(STDOUT_FILENO, catalogue_text(format));
  return 0;
}

// ---- purlin select -----------------------------------------------------------------

struct SelectOptions {
  std::optional<std::string> load, span;
  std::string limit = "200";
  std::string stress = "1600";
  std::string slope = "0";
};

std::string metres(int cm) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", cm / 100, cm % 100);
  return text;
}

int run_select(const SelectOptions& options) {
  SelectionRequest request;
  request.load = checked_number("--load", takes_load, options.load, false);
  const double span = checked_number("--span", takes_span, options.span, false);
  request.span_cm = static_cast<int>(std::ceil(span * 100 - 1e-4));
  std::optional<float> limit = dialog_number(options.limit);
  if (!limit || std::find(std::begin(deflection_limits), std::end(deflection_limits),
                          static_cast<int>(*limit)) == std::end(deflection_limits) ||
      *limit != std::floor(*limit))
    throw bad_value("--limit", takes_limit, options.limit);
  request.limit = static_cast<int>(*limit);
  request.allowable_stress = checked_stress(options.stress);
  request.roof_slope = checked_number("--slope", takes_slope, std::optional<std::string>(options.slope), true);

  const Selection selection = select_sections(request);
  const std::string load = options.load.value(), asked = metres(request.span_cm);
  const std::string conditions = "(deflection L/" + std::to_string(request.limit) + ", long-term stress " +
                                 options.stress + " kg/cm2, slope " + options.slope + ")";
  std::string out;
  if (selection.row_span_cm != request.span_cm)
    out += "The span " + asked + " m is read at the next longer row of the tables, " +
           metres(selection.row_span_cm) + " m (the safe side).\n";
  if (selection.sections.empty()) {
    write_unexamined(STDOUT_FILENO, out + "No section of the catalogue carries " + load + " kg/m2 at " +
                                        asked + " m " + conditions + ".\n");
    return 1;
  }
  out += "Sections that carry " + load + " kg/m2 at " + asked + " m " + conditions + ", lightest first:\n";
  char line[128];
  std::snprintf(line, sizeof line, "%-18s %11s %9s %10s  %s\n", "section", "mass (kg/m)",
                ("L/" + std::to_string(request.limit)).c_str(), "long-term", "governs");
  out += line;
  for (const SelectedSection& s : selection.sections) {
    std::snprintf(line, sizeof line, "%-18s %11s %9lld %10lld  %s\n", designation_of(s.section).c_str(),
                  significant_text(s.properties.mass_kg_m, 3).c_str(),
                  static_cast<long long>(s.deflection_load), static_cast<long long>(s.stress_load),
                  s.deflection_governs() ? "deflection" : "stress");
    out += line;
  }
  write_unexamined(STDOUT_FILENO, out);
  return 0;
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
  if (option == "--section") return takes_section;
  if (option == "--load") return takes_load;
  if (option == "--span") return takes_span;
  if (option == "--limit") return takes_limit;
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
  std::string list_format = "text";
  CLI::App* sections = app.add_subcommand("sections", "the catalogue of standard lip channels, with A, mass, Ix and Zx");
  sections->allow_extras();
  sections->add_option("--format", list_format, "text (default), csv or json")->type_name("FORMAT");
  SelectOptions select_options;
  CLI::App* select = app.add_subcommand("select", "the catalogue's sections that carry a roof load at a span, lightest first");
  select->allow_extras();
  select->add_option("--load", select_options.load, "the roof load in kg/m2 (required)")->type_name("W");
  select->add_option("--span", select_options.span, "the span in m (required)")->type_name("M");
  select->add_option("--limit", select_options.limit, "the deflection limit L/n: 180, 200 (default), 300, 360, 400, 450 or 600")
      ->type_name("N");
  select->add_option("--stress", select_options.stress, "long-term allowable stress, kg/cm2: 1600 (default) or 1400")
      ->type_name("KG");
  select->add_option("--slope", select_options.slope, "roof slope number (default 0, the safe side)")->type_name("N");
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
    for (const CLI::App* command : {static_cast<const CLI::App*>(&app), static_cast<const CLI::App*>(table),
                                    static_cast<const CLI::App*>(sections), static_cast<const CLI::App*>(select)})
      for (const std::string& extra : command->remaining())
        throw UsageError{(extra.starts_with('-') ? "unknown option " : "unknown command ") + extra};
    if (sections->parsed()) return run_sections(list_format);
    if (select->parsed()) return run_select(select_options);
    if (!table->parsed()) throw UsageError{"a command is required (the commands: table, sections, select)"};
    return run_table(options);
  } catch (const UsageError& error) {
    std::cerr << "purlin: " << error.line << "\nTry 'purlin --help'.\n";
    return 2;
  }
}

}  // namespace purlin
