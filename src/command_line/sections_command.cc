/*
 * Lists the section catalogue as text, CSV or JSON on standard output. sections_command declares
 * the options and returns the function that checks what was typed and shows the listing, so that
 * function has to run after the parser has filled the options in.
 */
#include "command_line/sections_command.h"

#include <memory>
#include <optional>

#include "command_line/command_output.h"
#include "command_options/option_values.h"
#include "sections/catalogue_listing.h"

namespace purlin {
namespace {

const OptionSpec list_format_option{"--format", "FORMAT", "text (default), csv or json",
                                    "text, csv or json"};
const OptionSpec list_units_option{"--units", "UNITS", "refused: the figures are in cm units and kg/m alike",
                                   takes_units};

/// The options of `purlin sections`, as typed.
struct SectionsOptions {
  std::string format = "text";
  std::optional<std::string> units;
};

int run_sections(const SectionsOptions& options) {
  checked_choice(list_format_option, options.format, {"text", "csv", "json"});
  // The value itself is not looked at: giving --units at all is the error.
  if (options.units)
    throw without_effect(list_units_option, "the catalogue's figures are in cm units and kg/m whatever the units");
  if (options.format == "csv") return show(catalogue_csv());
  if (options.format == "json") return show(catalogue_json());
  return show(catalogue_text());
}

}  // namespace

std::function<int()> sections_command(CommandOptions& options) {
  // The returned function shares ownership, so the strings the parser fills outlive this call.
  auto typed = std::make_shared<SectionsOptions>();
  options.value(list_format_option, typed->format);
  options.value(list_units_option, typed->units);
  options.examples("  purlin sections --format csv > sections.csv\n");
  return [typed] { return run_sections(*typed); };
}

}  // namespace purlin
