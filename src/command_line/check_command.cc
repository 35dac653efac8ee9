/*
 * Checks one lip-channel purlin and gives its sheet, as text, typeset or as JSON, with the verdict
 * as the exit status. The options stay as typed until checked() turns them into a CheckInput;
 * check_purlin works on that, and the documents and the status are drawn from its one result.
 * There are two ways in: check_command binds the options to the command line, while
 * check_input_from sends a list of arguments through the same declarations and tests and stops at
 * the CheckInput. A wrong option is thrown as UsageError; a sheet that cannot be made is reported
 * by run_check.
 */
#include "command_line/check_command.h"

#include <unistd.h>

#include <memory>

#include "check/check_json.h"
#include "check/check_sheet.h"
#include "check/purlin_check.h"
#include "command_line/argument_list.h"
#include "command_line/check_options.h"
#include "command_line/command_output.h"
#include "command_options/option_values.h"
#include "console/utf8_terminal.h"
#include "printing/module_loader.h"
#include "report/table_request.h"
#include "runtime/exit_status.h"
#include "runtime/printable.h"

namespace purlin {
namespace {

const OptionSpec section_option{"--section", "C-HxAxCxt", "the lip channel checked; required",
                                takes_section};
const OptionSpec slope_option{"--slope", "N", "roof slope (default 0; 25: 2.5 in 10)", takes_slope};
const OptionSpec stress_option{"--stress", "KG", "a table's 1600 or 1400 kg/cm2 instead of --steel",
                               takes_stress, takes_stress_si};
const OptionSpec limit_option{"--limit", "N", "deflection limit L/N, 100 to 1000 (default 200)",
                              takes_check_limit};
const OptionSpec dead_holds_weight_option{"--no-self-weight", "", "the dead load already holds the purlin's weight",
                                          ""};
const OptionSpec format_option{"--format", "FORMAT", "text (default: the sheet) or json",
                               "text or json"};
const OptionSpec output_option{"-o,--output", "FILE", "write FILE whole; a .pdf file is the typeset sheet",
                               "a file to write"};
const OptionSpec print_option{"--print", "", "send the sheet to the print system", ""};
// --ix and --zx are declared only so that checked() can refuse them with the reason; undeclared,
// they would be options the parser does not know.
const OptionSpec ix_option{"--ix", "CM4", "refused: the check needs --section", ""};
const OptionSpec zx_option{"--zx", "CM3", "refused: the check needs --section", ""};

const Document sheet_document{format_option, "text", "sheet", "typeset sheet", "text"};

/// The options of `purlin check`, as typed.
struct CheckOptions {
  std::optional<std::string> section, span, ix, zx, stress, encoding;
  // These have defaults, so their being typed leaves no trace; the optional ones above are those
  // where checked() must tell an option left out from one given.
  std::string spacing = "1", slope = "0", limit = "200", units = "kgf", format = "text", paper;
  std::optional<std::string> output;  // -o as given, an empty name too
  bool no_self_weight = false, print = false;
  CheckLoadOptions loads;
};

CheckInput checked(const CheckOptions& o) {
  // Tested before the required options, so that someone who gives --ix in place of --section
  // learns why it will not do, not merely that --section is missing.
  if (o.ix || o.zx)
    throw UsageError{"option " + std::string(o.ix ? "--ix" : "--zx") +
                     ": the check takes a lip channel by --section, whose weak axis and flange it needs"};
  check_required({{section_option, o.section.has_value()}, {span_option, o.span.has_value()},
                  {dead_option, o.loads.dead.has_value()}});
  checked_choice(format_option, o.format, {"text", "json"});
  check_document_output(sheet_document, o.format, o.output.value_or(""), o.paper, o.print, o.encoding.has_value());
  checked_encoding(o.encoding);
  CheckBasis basis;
  // The units come first, because the table stress below is read in them and the loads get them
  // with the basis.
  basis.units = checked_units(units_option, o.units);
  // Called only for what it refuses; the value used is read on the next line as a double.
  checked_span(o.span);
  basis.span_m = checked_double(span_option, o.span, false);
  basis.spacing_m = checked_double(spacing_option, o.spacing, false);
  basis.slope = checked_double(slope_option, o.slope, true);
  basis.limit = checked_check_limit(limit_option, o.limit);
  // Set only when --stress was typed; otherwise it stays as CheckBasis starts it, and the steel
  // decides.
  if (o.stress) basis.table_stress = checked_stress(stress_option, *o.stress, basis.units);
  // The sense turns round here: the option says the dead load already holds the purlin's weight,
  // while the field says the check is to add it.
  basis.self_weight = !o.no_self_weight;
  const LipChannel section = checked_section(section_option, *o.section);
  // The sheet's designation in code page 932, its JSON's in UTF-8, converted once as typed.
  Outcome<TypedText> designation = typed_text(*o.section, locale_is_utf8());
  // A designation read holds only ASCII and ×: one the locale cannot carry holds a × of the other.
  if (!designation)
    throw UsageError{"option --section: the designation '" + printable(*o.section) + "' " + designation.reason() +
                     "; " + designation_advice(*o.section)};
  // The loads are read last because they need the finished basis and section. The two designations
  // are filled in afterwards, one for each encoding a document may need.
  CheckInput input = checked_check_input(o.loads, basis, section);
  input.designation = designation->cp932;  // the sheet's name, and the printout's title
  input.designation_utf8 = designation->utf8;
  return input;
}

/// The bytes for the output chosen: the JSON, the sheet typeset for a .pdf file, or the sheet.
Outcome<std::string> check_bytes(const CheckOptions& o, const CheckInput& input, const CheckResult& result,
                                 const std::string& sheet) {
  if (o.format == "json") return check_json(input, result);
  if (has_ending(o.output.value_or(""), ".pdf")) return typeset_printout(sheet, input.designation, o.paper);
  // For plain text these bytes are only a first filling: run_check sets the output again in the
  // encoding asked for.
  return sheet;
}

int run_check(const CheckOptions& o) {
  const CheckInput input = checked(o);
  const CheckResult result = check_purlin(input);
  // The sheet is made even for JSON, because --print sends it whatever the format.
  const std::string sheet = check_sheet(input, result);
  Outcome<std::string> bytes = check_bytes(o, input, result, sheet);
  if (!bytes) {
    say("purlin: the sheet could not be made: " + bytes.reason());
    return exit_io_failure;
  }
  CommandOutput output{*bytes, false, std::nullopt, input.designation, o.output};
  // JSON and the typeset sheet go out as made; only the plain sheet has an encoding to choose.
  if (o.format == "text" && !has_ending(o.output.value_or(""), ".pdf")) {
    const TextCharset charset = checked_encoding(o.encoding);
    // UTF-8 has the superscripts (L², kg/m²): the sheet's own UTF-8 lines, not its records converted.
    if (charset.encoding == TextEncoding::utf8) set_text_bytes(output, check_sheet_utf8_text(input, result), charset);
    else set_text(output, sheet, charset);
  }
  // The print system gets the plain sheet itself, not `bytes`, so --print with -o sheet.pdf still
  // sends the text.
  if (o.print) output.printout = sheet;
  const int given = give_output(output);
  // A sheet that could not be given out takes precedence over the verdict, so a status of "holds"
  // also means that the output went through.
  if (given != 0) return exit_io_failure;
  return result.ok ? exit_normal_end : exit_does_not_hold;
}

// Used for the typed command and for check_input_from alike, so both take the same options. The
// options are bound to members of `*typed`, which must outlive the parse.
void declare_check(CommandOptions& options, CheckOptions* typed) {
  options.value(section_option, typed->section);
  options.value(span_option, typed->span);
  options.value(spacing_option, typed->spacing);
  options.value(slope_option, typed->slope);
  declare_check_loads(options, typed->loads);
  options.value(stress_option, typed->stress);
  options.value(limit_option, typed->limit);
  options.value(units_option, typed->units);
  options.flag(dead_holds_weight_option, typed->no_self_weight);
  options.value(format_option, typed->format);
  options.value(encoding_option, typed->encoding);
  options.value(output_option, typed->output);
  options.value(paper_option, typed->paper);
  options.flag(print_option, typed->print);
  options.value(ix_option, typed->ix);
  options.value(zx_option, typed->zx);
}

}  // namespace

// The arguments are the options alone, without the program's or the command's name. They pass the
// same tests as typed ones, so a missing --span or a wrong number is thrown as UsageError, which a
// caller with many purlins can catch for each.
CheckInput check_input_from(const std::vector<std::string>& arguments) {
  // A local is enough here, since the parse is over before checked() reads it.
  CheckOptions typed;
  parse_argument_list("check", arguments, [&typed](CommandOptions& options) { declare_check(options, &typed); });
  return checked(typed);
}

std::function<int()> check_command(CommandOptions& options) {
  // Unlike the local in check_input_from, this struct is filled after the function has returned,
  // so the returned function holds a share of it.
  auto typed = std::make_shared<CheckOptions>();
  declare_check(options, typed.get());
  options.examples("  purlin check --section C-150x50x20x2.3 --span 4.5 --slope 30 --dead 30 --wind -150 \\\n"
                   "      --sag-rods 1\n"
                   "  purlin check --section C-150x50x20x2.3 --span 4.5 --dead 30 --snow 60 -o sheet.pdf\n");
  return [typed] { return run_check(*typed); };
}

}  // namespace purlin
