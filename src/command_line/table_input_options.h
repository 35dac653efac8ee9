#pragma once

#include <optional>
#include <string>

#include "command_options/command_options.h"
#include "command_options/option_values.h"
#include "report/table_request.h"

/// What one table is of, as the commands that make a table take it: the stress, the slope, and
/// Ix and Zx typed or computed from a section, with the heading's name, the purlin spacing and
/// the units of its loads.
namespace purlin {

/// The options that say what the table is of, as typed.
struct TableInputOptions {
  std::string stress = "1600";
  std::optional<std::string> slope, ix, zx;
  std::optional<std::string> section;
  std::optional<std::string> name;
  std::optional<std::string> to;  // the last span, whatever the stop rule
  std::string spacing = "1";
  std::string units = "kgf";
};

/// The options, as declared on every command that makes a table, with --spacing and --units
/// (see option_values.h).
extern const OptionSpec stress_option, slope_option, ix_option, zx_option, section_option, name_option;

/// Declares the options on a command.
void declare_table_input(CommandOptions& options, TableInputOptions& typed);

/// The options a table needs: --slope, and --ix and --zx unless --section gives them.
std::vector<Required> table_input_required(const TableInputOptions& options);

/// The table the options ask for; a usage error is thrown as UsageError.
TableRequest checked_table_request(const TableInputOptions& options);

/// The mass (kg/m) of the section the options name; 0 for a section given by Ix and Zx alone.
double section_mass_of(const TableInputOptions& options);

}  // namespace purlin
