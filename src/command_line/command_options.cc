#include "command_line/command_options.h"

#include <CLI/CLI.hpp>

#include <sstream>

namespace purlin {
namespace {

/// True when `name` is one of the names, "-o,--output", an option is known by.
bool known_as(std::string_view names, std::string_view name) {
  for (std::size_t start = 0; start <= names.size();) {
    const std::size_t comma = std::min(names.find(',', start), names.size());
    if (names.substr(start, comma - start) == name) return true;
    start = comma + 1;
  }
  return false;
}

}  // namespace

template <class Value>
void CommandOptions::declare_value(const OptionSpec& option, Value& value) {
  command_.add_option(std::string(option.names), value, std::string(option.help))
      ->type_name(std::string(option.value_name));
  declared_.push_back(&option);
}

void CommandOptions::value(const OptionSpec& option, std::string& value) { declare_value(option, value); }

void CommandOptions::value(const OptionSpec& option, std::optional<std::string>& value) {
  declare_value(option, value);
}

void CommandOptions::flag(const OptionSpec& option, bool& value) {
  command_.add_flag(std::string(option.names), value, std::string(option.help));
  declared_.push_back(&option);
}

void CommandOptions::operand(std::string_view name, std::string_view help, std::optional<std::string>& value) {
  command_.add_option(std::string(name), value, std::string(help))->type_name("");
}

void CommandOptions::examples(std::string_view lines) {
  command_.footer("\nExamples:\n" + std::string(lines) + "\nSee also: man purlin");
}

const OptionSpec* CommandOptions::find(std::string_view name) const {
  for (const OptionSpec* option : declared_)
    if (known_as(option->names, name)) return option;
  return nullptr;
}

bool CommandOptions::parsed() const { return command_.parsed(); }

std::vector<std::string> CommandOptions::remaining() const { return command_.remaining(); }

ProgramOptions::ProgramOptions(const std::string& description, const std::string& version)
    : app_(std::make_unique<CLI::App>(description, "purlin")) {
  app_->set_version_flag("--version", version);
  app_->require_subcommand(0, 1);
  app_->allow_extras();
  app_->get_formatter()->column_width(24);
}

ProgramOptions::~ProgramOptions() = default;

CommandOptions& ProgramOptions::command(std::string_view name, std::string_view description) {
  CLI::App* parser = app_->add_subcommand(std::string(name), std::string(description));
  parser->allow_extras();
  return *commands_.emplace_back(std::make_unique<CommandOptions>(*parser));
}

ProgramOptions::Parsed ProgramOptions::parse(int argc, char** argv) {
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
