#include "command_line/command_line.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "command_line/building_command.h"
#include "command_line/chart_command.h"
#include "command_line/check_command.h"
#include "command_options/command_options.h"
#include "command_line/command_output.h"
#include "command_options/option_values.h"
#include "command_line/sections_command.h"
#include "command_line/select_command.h"
#include "command_line/table_command.h"
#include "runtime/exit_status.h"
#include "runtime/printable.h"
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
    {"table", "one table without the dialog: text, CSV, JSON or PDF", &table_command},
    {"sections", "the standard lip channels with A, mass, Ix and Zx", &sections_command},
    {"select", "the lightest sections that carry a roof load at a span", &select_command},
    {"chart", "the load-span chart of one table: SVG, PNG or PDF", &chart_command},
    {"check", "one purlin checked on a roof's loads, on a calculation sheet", &check_command},
    {"building", "every purlin of a building file checked, in one document", &building_command},
};

/// Every command of the table, as declared on the program's parser.
struct DeclaredCommand {
  const Command& command;
  CommandOptions& options;
  std::function<int()> run;
};

std::string command_names() {
  std::string names;
  for (const Command& command : commands) names += (names.empty() ? "" : ", ") + std::string(command.name);
  return names;
}

UsageError takes_no_value(std::string_view option, std::string_view given) {
  return {"option " + std::string(option) + " takes no value, not '" + printable(given) + "'"};
}

UsageError none_given(const OptionSpec& option) {
  return {"option " + std::string(option.name()) + " takes " + std::string(option.takes) + ", and none was given"};
}

/// The parser's own flags, which take no value and are given once: --help (or -h) everywhere,
/// --version before a command. Throws the usage error of `argument` when it is one of them
/// given a value ("--help=1", "-h=1", "-hx") or given again; true when it is one of them.
bool own_flag(std::string_view argument, bool before_command, std::vector<std::string_view>& given) {
  const std::size_t equals = argument.find('=');
  std::string_view name = argument.substr(0, equals);
  std::string_view value = equals == std::string_view::npos ? std::string_view() : argument.substr(equals + 1);
  if (argument.starts_with("-h") && !argument.starts_with("--")) {
    if (argument.size() > 2) throw takes_no_value("-h", equals == 2 ? value : argument.substr(2));
    name = "--help";
  }
  if (name != "--help" && !(before_command && name == "--version")) return false;
  if (equals != std::string_view::npos) throw takes_no_value(name, value);
  if (std::find(given.begin(), given.end(), name) != given.end())
    throw UsageError{"option " + std::string(name) + " is given twice"};
  given.push_back(name);
  return true;
}

/// What the parser would miss or misname, read from the command's arguments before it parses
/// them: an option given twice (also as "-oFILE", a short option with its value attached), a
/// flag given a value, and an option whose value is missing because the next argument is an
/// option or nothing follows its "=". "--" ends the options.
void check_arguments(const CommandOptions& options, int argc, char** argv) {
  std::vector<const OptionSpec*> given;
  std::vector<std::string_view> own_flags;
  for (int i = 2; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") return;
    if (own_flag(argument, false, own_flags)) continue;
    const bool short_attached = !argument.starts_with("--") && argument.starts_with('-') && argument.size() > 2;
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string_view::npos;
    const std::string_view name = short_attached ? argument.substr(0, 2) : argument.substr(0, equals);
    const OptionSpec* option = options.find(name);
    if (option == nullptr) continue;
    if (std::find(given.begin(), given.end(), option) != given.end())
      throw UsageError{"option " + std::string(option->name()) + " is given twice"};
    given.push_back(option);
    if (option->value_name.empty() && equals != std::string_view::npos)
      throw takes_no_value(option->name(), argument.substr(equals + 1));
    if (option->value_name.empty() || short_attached) continue;  // "-oFILE" holds its value
    if (equals != std::string_view::npos) {
      // The parser reads "--slope=" as "--slope", and would take the next argument for its value.
      if (equals + 1 == argument.size()) throw none_given(*option);
      continue;
    }
    if (i + 1 == argc || std::string_view(argv[i + 1]) == "--" || options.find(argv[i + 1]) != nullptr)
      throw none_given(*option);
    ++i;  // its value, whatever it looks like
  }
}

/// Before the command, the program's own flags take no value either: the parser would read
/// "--version=off" as no --version, and "--version=x=y" as a value it cannot convert; nor are
/// they given twice.
void check_program_flags(int argc, char** argv) {
  std::vector<std::string_view> given;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!argument.starts_with("-") || argument == "--") return;  // the command, or the operands
    own_flag(argument, true, given);
  }
}

/// True when `name` is one of the arguments.
bool named_in(std::string_view name, int argc, char** argv) {
  return std::any_of(argv + 1, argv + argc, [name](const char* argument) { return argument == name; });
}

/// The arguments that came after "--": operands, whatever they look like.
std::vector<std::string> operands_of(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--") return {argv + i + 1, argv + argc};
  return {};
}

/// An argument nobody took: an operand or a word after the command's name is unexpected, a
/// word before any command is no command, anything else is no option, with the command's option
/// it may be a slip for.
UsageError unexpected(const std::string& extra, const std::vector<std::string>& operands, bool after_command,
                      const CommandOptions* command = nullptr) {
  if (std::find(operands.begin(), operands.end(), extra) != operands.end() ||
      (after_command && !extra.starts_with('-')))
    return {"unexpected argument " + printable(extra)};
  if (!extra.starts_with('-')) return {"unknown command " + printable(extra)};
  UsageError error{"unknown option " + printable(extra)};
  const std::string_view closest =
      command != nullptr ? command->closest_long_name(std::string_view(extra).substr(0, extra.find('=')))
                         : std::string_view{};
  if (!closest.empty()) error.line += "; did you mean " + std::string(closest) + "?";
  return error;
}

/// Where a usage error sends the user: the help of the command at hand, or the program's.
std::string try_help(int argc, char** argv) {
  if (argc > 1)
    for (const Command& command : commands)
      if (command.name == argv[1]) return "Try 'purlin " + std::string(command.name) + " --help'.";
  return "Try 'purlin --help'.";
}

}  // namespace

namespace {

/// A command's options for completion: every name of each, and the names that take a value.
struct CompletedOptions {
  std::string names = "--help";
  std::string valued = " ";
};

/// The commands' names, each followed by a blank.
std::string command_words() {
  std::string words;
  for (const Command& command : commands) words += std::string(command.name) + " ";
  return words;
}

CompletedOptions completed_options(const Command& command) {
  ProgramOptions program{"", ""};
  CommandOptions& options = program.command(command.name, command.description);
  command.declare(options);
  CompletedOptions completed;
  for (const OptionSpec* option : options.declared()) {
    if (option->help.starts_with("refused")) continue;  // declared to be refused in words of its own
    for (std::size_t start = 0; start <= option->names.size();) {
      const std::size_t comma = std::min(option->names.find(',', start), option->names.size());
      const std::string name(option->names.substr(start, comma - start));
      completed.names += " " + name;
      if (!option->value_name.empty()) completed.valued += name + " ";
      start = comma + 1;
    }
  }
  return completed;
}

}  // namespace

std::string bash_completion_script() {
  std::string script =
      "# bash completion for purlin: its commands, and the options of each (made when it was built)\n"
      "_purlin() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} options valued\n"
      "  if (( COMP_CWORD == 1 )); then\n"
      "    COMPREPLY=($(compgen -W \"" + command_words() + "--help --version\" -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  case ${COMP_WORDS[1]} in\n";
  for (const Command& command : commands) {
    const CompletedOptions completed = completed_options(command);
    script += "    " + std::string(command.name) + ") options=\"" + completed.names + "\" valued=\"" +
              completed.valued + "\" ;;\n";
  }
  script +=
      "    *) return ;;\n"
      "  esac\n"
      "  case $prev in\n"
      "    -o|--output) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
      "  esac\n"
      "  # After an option that takes a value, the value is the user's to type.\n"
      "  if [[ $valued == *\" $prev \"* ]]; then COMPREPLY=(); return; fi\n"
      "  COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      "}\n"
      "complete -F _purlin purlin\n";
  return script;
}

int run_command_line(int argc, char** argv) {
  ProgramOptions program{"purlin: the largest roof loads of a steel purlin, span by span.\n"
                         "Without arguments it asks its questions on the terminal (the dialog).",
                         "purlin " PURLIN_VERSION};
  std::vector<DeclaredCommand> declared;
  for (const Command& command : commands) {
    CommandOptions& options = program.command(command.name, command.description);
    // Only a command named among the arguments can run, or show its help: the others' options
    // are never declared.
    std::function<int()> run;
    if (named_in(command.name, argc, argv)) run = command.declare(options);
    declared.push_back({command, options, std::move(run)});
  }
  try {
    // Before any command, "--" leaves only operands, and the program takes none.
    if (argc > 2 && std::string_view(argv[1]) == "--") throw UsageError{"unexpected argument " + printable(argv[2])};
    check_program_flags(argc, argv);
    for (const DeclaredCommand& d : declared)
      if (d.command.name == argv[1]) check_arguments(d.options, argc, argv);
    const ProgramOptions::Parsed parsed = program.parse(argc, argv);
    // --help or --version, on standard output, checked as every output is.
    if (parsed.shown) return show(*parsed.shown);
    // What the parser could not take, in its own words: the last resort, as every usage error
    // it would find is found first, in the command's own words, by check_arguments().
    if (parsed.error) throw UsageError{printable(*parsed.error)};
    const std::vector<std::string> operands = operands_of(argc, argv);
    const bool command_given = std::any_of(declared.begin(), declared.end(),
                                           [](const DeclaredCommand& d) { return d.options.parsed(); });
    for (const std::string& extra : program.remaining())
      if (extra != "--") throw unexpected(extra, operands, command_given);
    for (const DeclaredCommand& d : declared)
      for (const std::string& extra : d.options.remaining()) throw unexpected(extra, operands, true, &d.options);
    for (const DeclaredCommand& d : declared)
      if (d.options.parsed()) return d.run();
    throw UsageError{"a command is required (the commands: " + command_names() + ")"};
  } catch (const UsageError& error) {
    say_lines({"purlin: " + error.line, try_help(argc, argv)});
    return exit_usage_error;
  }
}

}  // namespace purlin
