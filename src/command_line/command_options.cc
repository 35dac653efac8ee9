#include "command_line/command_options.h"

#include <CLI/CLI.hpp>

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

void CommandOptions::examples(std::string_view lines) {
  command_.footer("\nExamples:\n" + std::string(lines) + "\nSee also: man purlin");
}

const OptionSpec* CommandOptions::find(std::string_view name) const {
  for (const OptionSpec* option : declared_)
    if (known_as(option->names, name)) return option;
  return nullptr;
}

}  // namespace purlin
