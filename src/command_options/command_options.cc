#include "command_options/command_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <sstream>

namespace purlin {
namespace {

/// True when `name` is one of the names, "-o,--output", an option is known by.
bool known_as(std::string_view names, std::string_view name) {
  // Each name stands whole between the start, the commas and the end; most are found unequal
  // by their length alone.
  while (names.size() >= name.size()) {
    if ((names.size() == name.size() || names[name.size()] == ',') && names.starts_with(name)) return true;
    const std::size_t comma = names.find(',');
    if (comma == std::string_view::npos) return false;
    names.remove_prefix(comma + 1);
  }
  return false;
}

/// The edit distance of `a` and `b`: the fewest letters inserted, removed or replaced that turn
/// one into the other. Examples: "spam" and "span" 1, "slpoe" and "slope" 2.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

/// The long names among an option's names, "-o,--output" -> "--output".
std::vector<std::string_view> long_names(std::string_view names) {
  std::vector<std::string_view> found;
  for (std::size_t start = 0; start <= names.size();) {
    const std::size_t comma = std::min(names.find(',', start), names.size());
    const std::string_view name = names.substr(start, comma - start);
    if (name.starts_with("--")) found.push_back(name);
    start = comma + 1;
  }
  return found;
}

}  // namespace

void CommandOptions::value(const OptionSpec& option, std::string& value) {
  declared_.push_back(&option);
  undeclared_on_parser_.push_back({&option, &value});
}

void CommandOptions::value(const OptionSpec& option, std::optional<std::string>& value) {
  declared_.push_back(&option);
  undeclared_on_parser_.push_back({&option, nullptr, &value});
}

void CommandOptions::flag(const OptionSpec& option, bool& value) {
  declared_.push_back(&option);
  undeclared_on_parser_.push_back({&option, nullptr, nullptr, &value});
}

void CommandOptions::declare_on_parser(const Declared& declared) {
  const OptionSpec& option = *declared.option;
  if (declared.set != nullptr) {
    command_->add_flag(std::string(option.names), *declared.set, std::string(option.help));
    return;
  }
  CLI::Option* parsed =
      declared.text != nullptr
          ? command_->add_option(std::string(option.names), *declared.text, std::string(option.help))
          : command_->add_option(std::string(option.names), *declared.maybe_text, std::string(option.help));
  parsed->type_name(std::string(option.value_name));
}

// The parser checks each option it is given against all it has (a cost that grows with the
// square of their number, most of a command's start), and each command is a parser with its
// own help flag: a command and an option no argument names are left out, which changes nothing
// it parses. Every command and option is given to it when the help may be shown ("-h", "-hx",
// "--help", "--help=1"), and every option when an argument starting with a single "-" is more
// than a short option's own name ("-oFILE"), unless it is a negative number, which the parser
// reads as a value.
void CommandOptions::declare_on_parser(CLI::App& program, int argc, char** argv) {
  bool help = false, command_named = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    help = help || argument.starts_with("--help") || argument.starts_with("-h");
    command_named = command_named || argument == name_;
  }
  if (!help && !command_named) return;
  command_ = program.add_subcommand(name_, description_);
  command_->allow_extras();
  if (!examples_.empty()) command_->footer(examples_);
  if (operand_) command_->add_option(operand_->name, *operand_->value, operand_->help)->type_name("");
  bool all = help;
  std::vector<const OptionSpec*> named;
  for (int i = 1; i < argc && !all; ++i) {
    const std::string_view argument = argv[i];
    if (argument.size() < 2 || argument[0] != '-') continue;
    const bool single_dash = argument[1] != '-';
    if (single_dash && ((argument[1] >= '0' && argument[1] <= '9') || argument[1] == '.')) continue;
    const OptionSpec* option = single_dash && argument.size() > 2 ? nullptr : find(argument.substr(0, argument.find('=')));
    if (option != nullptr) named.push_back(option);
    all = option == nullptr && single_dash;
  }
  for (const Declared& declared : undeclared_on_parser_)
    if (all || std::find(named.begin(), named.end(), declared.option) != named.end()) declare_on_parser(declared);
  undeclared_on_parser_.clear();
}

void CommandOptions::operand(std::string_view name, std::string_view help, std::optional<std::string>& value) {
  operand_ = Operand{std::string(name), std::string(help), &value};
}

void CommandOptions::examples(std::string_view lines, std::string_view note) {
  const std::string before = note.empty() ? "" : std::string(note) + "\n";
  examples_ = "\n" + before + "Examples:\n" + std::string(lines) + "\nSee also: man purlin";
}

const OptionSpec* CommandOptions::find(std::string_view name) const {
  for (const OptionSpec* option : declared_)
    if (known_as(option->names, name)) return option;
  return nullptr;
}

std::string_view CommandOptions::closest_long_name(std::string_view typed) const {
  if (!typed.starts_with("--") || typed.size() < 4) return {};
  std::vector<std::string_view> names = {"--help"};
  for (const OptionSpec* option : declared_)
    for (std::string_view name : long_names(option->names)) names.push_back(name);
  std::string_view best;
  std::size_t best_distance = 3;  // more than two letters away is no slip
  std::size_t prefixed = 0;
  std::string_view prefix_of;
  for (std::string_view name : names) {
    if (name.starts_with(typed)) {
      ++prefixed;
      prefix_of = name;
    }
    const std::size_t distance = edit_distance(typed.substr(2), name.substr(2));
    if (distance < best_distance && distance < name.size() - 2) {
      best_distance = distance;
      best = name;
    }
  }
  if (prefixed == 1) return prefix_of;
  return best;
}

bool CommandOptions::parsed() const { return command_ != nullptr && command_->parsed(); }

std::vector<std::string> CommandOptions::remaining() const {
  return command_ != nullptr ? command_->remaining() : std::vector<std::string>{};
}

ProgramOptions::ProgramOptions(const std::string& description, const std::string& version)
    : app_(std::make_unique<CLI::App>(description, "purlin")) {
  app_->set_version_flag("--version", version);
  app_->require_subcommand(0, 1);
  app_->allow_extras();
  app_->get_formatter()->column_width(24);
}

ProgramOptions::~ProgramOptions() = default;

CommandOptions& ProgramOptions::command(std::string_view name, std::string_view description) {
  return *commands_.emplace_back(std::make_unique<CommandOptions>(name, description));
}

ProgramOptions::Parsed ProgramOptions::parse(int argc, char** argv) {
  for (const std::unique_ptr<CommandOptions>& command : commands_)
    command->declare_on_parser(*app_, argc, argv);
  try {
    app_->parse(argc, argv);
  } catch (const CLI::Success& done) {
    // --help or --version, in the parser's words.
    std::ostringstream out, err;
    app_->exit(done, out, err);
    return {out.str(), std::nullopt};
  } catch (const CLI::ParseError& error) {
    return {std::nullopt, error.what()};
  }
  return {};
}

std::vector<std::string> ProgramOptions::remaining() const { return app_->remaining(); }

}  // namespace purlin
