#include "command_line/command_options.h"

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

void CommandOptions::examples(std::string_view lines) {
  examples_ = "\nExamples:\n" + std::string(lines) + "\nSee also: man purlin";
}

const OptionSpec* CommandOptions::find(std::string_view name) const {
  for (const OptionSpec* option : declared_)
    if (known_as(option->names, name)) return option;
  return nullptr;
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
