#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "command_options/command_options.h"

/// A command's options given as a list rather than typed: a building file's purlin is checked
/// from the options of `check` it stands for, read by the same parser as `purlin check` reads.
namespace purlin {

/// Parses `arguments` as `purlin NAME ARGUMENTS...` would be parsed, with the options `declare`
/// declares on the command; what the parser cannot take, or an argument no option takes, is
/// thrown as a UsageError.
void parse_argument_list(std::string_view name, const std::vector<std::string>& arguments,
                         const std::function<void(CommandOptions&)>& declare);

}  // namespace purlin
