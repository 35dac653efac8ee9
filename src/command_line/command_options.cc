/*
 * Puts the CLI11 parser behind CommandOptions and ProgramOptions. Each option declared goes both
 * to the parser and to the list `declared_`, which find() and closest_long_name() search, so the
 * caller can examine arguments before parsing and suggest a name afterwards. Words the parser does
 * not know are kept rather than refused, and the caller collects them through remaining(). Options
 * must be declared before parse() runs.
 */
#include "command_line/command_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <sstream>

namespace purlin {
namespace {

/// True when `name` is one of the names, "-o,--output", an option is known by.
bool known_as(std::string_view names, std::string_view name) {
  // In "-o,--output" the names start at 0 and 3; the second ends at 11, the size, so `start`
  // becomes 12 and the loop ends. Whole names are compared: "--out" does not match.
  for (std::size_t start = 0; start <= names.size();) {
    const std::size_t comma = std::min(names.find(',', start), names.size());
    if (names.substr(start, comma - start) == name) return true;
    start = comma + 1;
  }
  return false;
}

/// The edit distance of `a` and `b`: the fewest letters inserted, removed or replaced that turn
/// one into the other. Examples: "spam" and "span" 1, "slpoe" and "slope" 2.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  // One row of the distance table is enough: row[j] is the distance from the letters of `a` read
  // so far to the first j letters of `b`. `diagonal` saves the previous row's entry at j - 1,
  // which has already been overwritten.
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
  // The views point into `names`, whose text must outlive them.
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

template <class Value>
void CommandOptions::declare_value(const OptionSpec& option, Value& value) {
  command_.add_option(std::string(option.names), value, std::string(option.help))
      ->type_name(std::string(option.value_name));
  // The address is kept, not a copy, so the spec must live as long as this object.
  declared_.push_back(&option);
}

void CommandOptions::value(const OptionSpec& option, std::string& value) { declare_value(option, value); }

void CommandOptions::value(const OptionSpec& option, std::optional<std::string>& value) {
  declare_value(option, value);
}

// CLI11 would accept "--flag=value"; being in `declared_` lets check_arguments() find the flag and
// refuse that first.
void CommandOptions::flag(const OptionSpec& option, bool& value) {
  command_.add_flag(std::string(option.names), value, std::string(option.help));
  declared_.push_back(&option);
}

void CommandOptions::examples(std::string_view lines, std::string_view note) {
  const std::string before = note.empty() ? "" : std::string(note) + "\n";
  command_.footer("\n" + before + "Examples:\n" + std::string(lines) + "\nSee also: man purlin");
}

// Every name of an option gives the same pointer, which is how "-o a --output b" is recognised as
// given twice.
const OptionSpec* CommandOptions::find(std::string_view name) const {
  for (const OptionSpec* option : declared_)
    if (known_as(option->names, name)) return option;
  return nullptr;
}

// A sole name that begins with `typed` wins over the closest spelling: "--purlins" finds
// "--purlins-per-rod", though 8 letters are missing. When several begin with it, the edit distance
// decides.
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
    // At least one letter must survive: "--xy" is 2 edits from "--lb", all of its letters, so it
    // is not suggested. On a tie the earlier name stays.
    if (distance < best_distance && distance < name.size() - 2) {
      best_distance = distance;
      best = name;
    }
  }
  if (prefixed == 1) return prefix_of;
  return best;
}

bool CommandOptions::parsed() const { return command_.parsed(); }

std::vector<std::string> CommandOptions::remaining() const { return command_.remaining(); }

ProgramOptions::ProgramOptions(const std::string& description, const std::string& version)
    : app_(std::make_unique<CLI::App>(description, "purlin")) {
  app_->set_version_flag("--version", version);
  // No command at all is let through, so that run_command_line() reports it in its own words.
  app_->require_subcommand(0, 1);
  app_->allow_extras();
  app_->get_formatter()->column_width(24);
}

ProgramOptions::~ProgramOptions() = default;

CommandOptions& ProgramOptions::command(std::string_view name, std::string_view description) {
  CLI::App* parser = app_->add_subcommand(std::string(name), std::string(description));
  parser->allow_extras();
  // Each object is held by its own pointer, so the reference returned stays valid as more commands
  // are added.
  return *commands_.emplace_back(std::make_unique<CommandOptions>(*parser));
}

ProgramOptions::Parsed ProgramOptions::parse(int argc, char** argv) {
  // CLI::Success derives from CLI::ParseError, so its handler must come first, or a request for
  // help would be returned as an error.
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
  // Both members empty means the parse went through, though unknown words may still wait in
  // remaining().
  return {};
}

// Holds only the words left at the program's level; those left after a command are in that
// command's own remaining().
std::vector<std::string> ProgramOptions::remaining() const { return app_->remaining(); }

}  // namespace purlin
