#include "command_line/command_line.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "command_line/chart_command.h"
#include "command_line/option_values.h"
#include "command_line/sections_command.h"
#include "command_line/select_command.h"
#include "command_line/table_command.h"
#include "runtime/version.h"

namespace purlin {
namespace {

/// The usage error for what the option parser could not take, naming the option.
UsageError usage_error_of(const CLI::ParseError& error, std::string_view command) {
  const std::string what = error.what();
  // A value missing after its option: "--ix: 1 required TEXT missing".
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && what.find(':') != std::string::npos) {
    const std::string option = what.substr(0, what.find(':'));
    return {"option " + option + " takes " + std::string(what_it_takes(command, option)) + ", and none was given"};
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
  app.get_formatter()->column_width(24);
  TableOptions options;
  CLI::App* table = app.add_subcommand("table", "one table without the dialog: a report, CSV, JSON or PDF");
  table->allow_extras();
  std::string list_format = "text", list_units = "kgf";
  CLI::App* sections = app.add_subcommand("sections", "the standard lip channels with A, mass, Ix and Zx");
  sections->allow_extras();
  sections->add_option("--format", list_format, "text (default), csv or json")->type_name("FORMAT");
  sections->add_option("--units", list_units, "kgf (default) or si: the figures stay in cm units")
      ->type_name("UNITS");
  SelectOptions select_options;
  CLI::App* select = app.add_subcommand("select", "the lightest sections that carry a roof load at a span");
  select->allow_extras();
  add_select_options(*select, select_options);
  table->footer("\nExamples:\n"
                "  purlin table --slope 25 --ix 100 --zx 20 --format csv -o table.csv\n"
                "  purlin table --section C-100x50x20x2.3 --slope 25 -o C-100x50x20x2.3.pdf\n"
                "\nSee also: man purlin");
  add_table_options(*table, options);
  ChartOptions chart_options;
  CLI::App* chart = app.add_subcommand("chart", "the load-span chart of one table: SVG, PNG or PDF");
  chart->allow_extras();
  add_chart_options(*chart, chart_options);
  chart->footer("\nExamples:\n"
                "  purlin chart --section C-100x50x20x2.3 --slope 25 -o chart.png\n"
                "  purlin chart --slope 25 --ix 80.7 --zx 16.1 --load 150 -o chart.svg\n"
                "\nSee also: man purlin");
  try {
    try {
      app.parse(argc, argv);
    } catch (const CLI::Success& done) {
      return app.exit(done);  // --help or --version, on standard output
    } catch (const CLI::ParseError& error) {
      throw usage_error_of(error, argc > 1 ? argv[1] : "");
    }
    for (const CLI::App* command : {static_cast<const CLI::App*>(&app), static_cast<const CLI::App*>(table),
                                    static_cast<const CLI::App*>(sections), static_cast<const CLI::App*>(select),
                                    static_cast<const CLI::App*>(chart)})
      for (const std::string& extra : command->remaining())
        throw UsageError{(extra.starts_with('-') ? "unknown option " : "unknown command ") + extra};
    if (sections->parsed()) return run_sections(list_format, list_units);
    if (select->parsed()) return run_select(select_options);
    if (chart->parsed()) return run_chart(chart_options);
    if (!table->parsed()) throw UsageError{"a command is required (the commands: table, sections, select, chart)"};
    return run_table(options);
  } catch (const UsageError& error) {
    std::cerr << "purlin: " << error.line << "\nTry 'purlin --help'.\n";
    return 2;
  }
}

}  // namespace purlin
