/*
 * Runs a list of options through the command-line parser: it builds the argument vector of a
 * throwaway program with one command, so that the values land where `declare` bound them.
 */
#include "command_line/argument_list.h"

#include "command_options/option_values.h"
#include "runtime/printable.h"

namespace purlin {

void parse_argument_list(std::string_view name, const std::vector<std::string>& arguments,
                         const std::function<void(CommandOptions&)>& declare) {
  ProgramOptions program{"", ""};
  CommandOptions& options = program.command(name, "");
  declare(options);
  std::vector<std::string> words{"purlin", std::string(name)};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers go into `words`, so it must be complete before this loop and stay alive through
  // the parse.
  for (std::string& word : words) argv.push_back(word.data());
  const ProgramOptions::Parsed parsed = program.parse(static_cast<int>(argv.size()), argv.data());
  if (parsed.error) throw UsageError{printable(*parsed.error)};
  for (const std::string& extra : options.remaining()) throw UsageError{"unexpected argument " + printable(extra)};
}

}  // namespace purlin
