#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;  // the option parser, seen by command_options.cc alone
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
  CommandOptions(std::string_view name, std::string_view description)
      : name_(name), description_(description) {}
  CommandOptions(const CommandOptions&) = delete;
  CommandOptions& operator=(const CommandOptions&) = delete;

  /// Declares an option with a value, kept as typed in `value`.
  void value(const OptionSpec& option, std::string& value);
  void value(const OptionSpec& option, std::optional<std::string>& value);
  /// Declares a flag.
  void flag(const OptionSpec& option, bool& value);
  /// Declares the command's one operand, an argument that is no option ("FILE.toml").
  void operand(std::string_view name, std::string_view help, std::optional<std::string>& value);
  /// The examples under the command's help, after `note` (lines that say more than an option's).
  void examples(std::string_view lines, std::string_view note = {});

  /// The option declared under the name `name` ("--slope", "-o", "--output"); null for none.
  const OptionSpec* find(std::string_view name) const;

  /// The long name of a declared option, or --help, that `typed` ("--spam", "--sec") is most
  /// likely a slip for: one that it begins, or one a letter or two away; empty for none.
  std::string_view closest_long_name(std::string_view typed) const;

  /// The options declared, in the order of the help.
  const std::vector<const OptionSpec*>& declared() const { return declared_; }

  /// After the program's options are parsed: whether the command was given, and the arguments
  /// after it that no option took.
  bool parsed() const;
  std::vector<std::string> remaining() const;

  /// Makes the command one of `program`'s before it parses `argv`, when the arguments name it
  /// or the help may be shown, and hands it its options: those the arguments name, or all of
  /// them when the help may be shown or an argument could name one in a shorter form.
  void declare_on_parser(CLI::App& program, int argc, char** argv);

 private:
  /// An option declared here, and where its value goes, not yet handed to the parser.
  struct Declared {
    const OptionSpec* option;
    std::string* text = nullptr;
    std::optional<std::string>* maybe_text = nullptr;
    bool* set = nullptr;
  };
  void declare_on_parser(const Declared& declared);
  /// The operand declared, handed to the parser with the command.
  struct Operand {
    std::string name, help;
    std::optional<std::string>* value;
  };
  std::optional<Operand> operand_;

  std::string name_;
  std::string description_;
  std::string examples_;
  CLI::App* command_ = nullptr;  // the command's parser, once it is one of the program's
  std::vector<const OptionSpec*> declared_;
  std::vector<Declared> undeclared_on_parser_;
};

/// The program's own options (--help, --version) and its commands, on one parser.
class ProgramOptions {
 public:
  ProgramOptions(const std::string& description, const std::string& version);
  ~ProgramOptions();
  ProgramOptions(const ProgramOptions&) = delete;
  ProgramOptions& operator=(const ProgramOptions&) = delete;

  /// A command of the program, whose options are declared on what this gives back.
  CommandOptions& command(std::string_view name, std::string_view description);

  /// What parsing the arguments comes to: the help or the version asked for, or the parser's
  /// own words for what it could not take; both empty when it took them.
  struct Parsed {
    std::optional<std::string> shown;
    std::optional<std::string> error;
  };
  Parsed parse(int argc, char** argv);

  /// The arguments before any command that no option took.
  std::vector<std::string> remaining() const;

 private:
  std::unique_ptr<CLI::App> app_;
  std::vector<std::unique_ptr<CommandOptions>> commands_;
};

}  // namespace purlin
