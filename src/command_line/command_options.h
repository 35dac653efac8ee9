#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;  // the option parser, seen only by command_options.cc and command_line.cc
}

/// How a command declares its options: each option once, with the names the parser knows it
/// by, what its value is called and its line in the help, and what it takes, in the words a
/// usage error says it in.

namespace purlin {

struct OptionSpec {
  std::string_view names;       // as the parser knows it: "--slope", "-o,--output"
  std::string_view value_name;  // in the help: "N"; empty for a flag
  std::string_view help;        // the help's line, short enough for 80 columns
  std::string_view takes;       // "a number 0 or more (the roof slope: ...)"; empty for a flag
  std::string_view takes_si = {};  // what it takes under SI units, when that differs

  /// The option as usage errors name it: the first of its names, "--slope", "-o".
  constexpr std::string_view name() const { return names.substr(0, names.find(',')); }
};

/// The options of one command, declared on its parser.
class CommandOptions {
 public:
  explicit CommandOptions(CLI::App& command) : command_(command) {}
  CommandOptions(const CommandOptions&) = delete;
  CommandOptions& operator=(const CommandOptions&) = delete;

  /// Declares an option with a value, kept as typed in `value`.
  void value(const OptionSpec& option, std::string& value);
  void value(const OptionSpec& option, std::optional<std::string>& value);
  /// Declares a flag.
  void flag(const OptionSpec& option, bool& value);
  /// The examples under the command's help.
  void examples(std::string_view lines);

  /// The option declared under the name `name` ("--slope", "-o", "--output"); null for none.
  const OptionSpec* find(std::string_view name) const;

 private:
  template <class Value>
  void declare_value(const OptionSpec& option, Value& value);

  CLI::App& command_;
  std::vector<const OptionSpec*> declared_;
};

}  // namespace purlin
