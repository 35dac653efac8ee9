#include "command_line/command_line.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "command_line/chart_command.h"
#include "command_line/check_command.h"
#include "command_line/command_options.h"
#include "command_line/option_values.h"
#include "command_line/sections_command.h"
#include "command_line/select_command.h"
#include "command_line/table_command.h"
#include "runtime/version.h"

namespace purlin {
namespace {

/// One command: its name, its line in the program's help, and the function that declares its
/// options on its parser and gives back what runs it once they are parsed.
struct Command {
  std::string_view name;
  std::string_view description;
  std::function<int()> (*declare)(CommandOptions& options);
};

const Command commands[] = {
    {"table", "one table without the dialog: a report, CSV, JSON or PDF", &table_command},
    {"sections", "the standard lip channels with A, mass, Ix and Zx", &sections_command},
    {"select", "the lightest sections that carry a roof load at a span", &select_command},
    {"chart", "the load-span chart of one table: SVG, PNG or PDF", &chart_command},
    {"check", "one purlin checked on a roof's loads, on a calculation sheet", &check_command},
};

/// Every command of the table, as declared on the program's parser.
struct DeclaredCommand {
  const Command& command;
  CLI::App* parser;
  std::unique_ptr<CommandOptions> options;
  std::function<int()> run;
};

std::string command_names() {
  std::string names;
  for (const Command& command : commands) names += (names.empty() ? "" : ", ") + std::string(command.name);
  return names;
}

/// The usage error for what the option parser could not take, naming the option in the words
/// its command declared it with.
UsageError usage_error_of(const CLI::ParseError& error, const std::vector<DeclaredCommand>& declared,
                          std::string_view command) {
  const std::string what = error.what();
  // A value missing after its option: "--ix: 1 required TEXT missing".
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && what.find(':') != std::string::npos) {
    const std::string option = what.substr(0, what.find(':'));
    for (const DeclaredCommand& d : declared) {
      if (d.command.name != command) continue;
      if (std::optional<std::string_view> takes = d.options->takes(option))
        return {"option " + option + " takes " + std::string(*takes) + ", and none was given"};
    }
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
  std::vector<DeclaredCommand> declared;
  for (const Command& command : commands) {
    CLI::App* parser = app.add_subcommand(std::string(command.name), std::string(command.description));
    parser->allow_extras();
    auto options = std::make_unique<CommandOptions>(*parser);
    std::function<int()> run = command.declare(*options);
    declared.push_back({command, parser, std::move(options), std::move(run)});
  }
  try {
    try {
      app.parse(argc, argv);
    } catch (const CLI::Success& done) {
      return app.exit(done);  // --help or --version, on standard output
    } catch (const CLI::ParseError& error) {
      throw usage_error_of(error, declared, argc > 1 ? argv[1] : "");
    }
    for (const std::string& extra : app.remaining())
      throw UsageError{(extra.starts_with('-') ? "unknown option " : "unknown command ") + extra};
    for (const DeclaredCommand& d : declared)
      for (const std::string& extra : d.parser->remaining())
        throw UsageError{(extra.starts_with('-') ? "unknown option " : "unknown command ") + extra};
    for (const DeclaredCommand& d : declared)
      if (d.parser->parsed()) return d.run();
    throw UsageError{"a command is required (the commands: " + command_names() + ")"};
  } catch (const UsageError& error) {
    std::cerr << "purlin: " << error.line << "\nTry 'purlin --help'.\n";
    return 2;
  }
}

}  // namespace purlin
