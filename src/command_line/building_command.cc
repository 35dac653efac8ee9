/*
 * Turns a building file into one document and an exit status. The options are settled first; then
 * the file is read, each purlin becomes an ordinary check input, the inputs are checked together
 * and the results are rendered in one format. Errors travel in two ways: a wrong option is thrown
 * to the caller as UsageError, while a failure in the file or in making the document comes back as
 * an Outcome and is reported by run_building. No document is given out until the purlins have been
 * read and its bytes exist.
 */
#include "command_line/building_command.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "building/building_file.h"
#include "building/check_arguments.h"
#include "building_results/building_document.h"
#include "building_results/building_results.h"
#include "check/check_selection.h"
#include "command_line/check_command.h"
#include "command_line/command_output.h"
#include "command_options/option_values.h"
#include "command_line/select_command.h"
#include "printing/module_loader.h"
#include "runtime/exit_status.h"

namespace purlin {
namespace {

const OptionSpec format_option{"--format", "FORMAT", "text (default), json, xlsx or pdf (default for -o FILE.pdf)",
                               "text, json, xlsx or pdf"};
const OptionSpec output_option{"-o,--output", "FILE", "write FILE whole; a .pdf file is the typeset document",
                               "a file to write"};
const OptionSpec print_option{"--print", "", "send the sheets to the print system", ""};

/// The options of `purlin building`, as typed.
struct BuildingOptions {
  // Optional, so that an option left out can be told from one given: checked_format refuses an
  // --encoding beside --format json even when it names the default.
  std::optional<std::string> file, format, output, encoding;
  bool print = false;
};

/// The format asked for: as given, else a PDF for -o FILE.pdf, else the text.
std::string checked_format(const BuildingOptions& o) {
  if (!o.file) throw UsageError{"a building file is required (purlin building FILE.toml)"};
  const std::string file = o.output.value_or("");
  // The ending counts only when --format is absent, and only .pdf does: -o a.pdf alone gives pdf,
  // but -o a.xlsx alone still gives text.
  const std::string format = o.format.value_or(has_ending(file, ".pdf") ? "pdf" : "text");
  checked_choice(format_option, format, {"text", "json", "xlsx", "pdf"});
  // Only a --format typed can fail here, since the default follows the ending. The reverse,
  // --format pdf into a file of another name, passes.
  if (has_ending(file, ".pdf") && format != "pdf")
    throw UsageError{"option -o: a .pdf file is the typeset document; --format " + format + " cannot go into it"};
  // run_building makes the printout from the text whatever the format, so without -o another
  // format would be lost without a word. An empty -o name counts as none here.
  if (o.print && file.empty() && format != "text")
    throw without_effect(format_option, "--print sends the sheets, and without -o nothing else is written");
  if (o.encoding && format != "text") throw without_effect(encoding_option, "it is the text's");
  // The value is dropped and asked for again in run_building; this early call makes an encoding it
  // refuses end the command before the file is read.
  checked_encoding(o.encoding);
  return format;
}

/// The purlin's check as `check` reads it; for "lightest", the lightest section that holds as
/// `select --dead` chooses it, then checked as `check` checks that section. Nothing when no
/// section of the catalogue holds.
std::optional<CheckInput> purlin_input(const BuildingFile& file, const BuildingPurlin& purlin) {
  std::vector<std::string> arguments = check_arguments(file, purlin);
  if (purlin.section == "lightest") {
    const std::vector<CheckedSection> holding = sections_that_hold(select_roof_from(arguments));
    // front() is taken as the lightest, so the list must come lightest first. The section goes
    // into the arguments the selection was made from, so the check reads the same span and loads
    // as the choice did.
    if (holding.empty()) return std::nullopt;
    arguments.insert(arguments.begin(), {"--section", designation_of(holding.front().section)});
  }
  return check_input_from(arguments);
}

/// Every purlin's check input, or the line that says which could not be read or chosen, as
/// "NAME:LINE:COLUMN: purlin P4: why".
Outcome<std::vector<CheckInput>> purlin_inputs(const BuildingFile& file, const std::string& name) {
  std::vector<CheckInput> inputs;
  for (const BuildingPurlin& purlin : file.purlins) {
    const std::string where = name + ":" + std::to_string(purlin.place.line) + ":" +
                              std::to_string(purlin.place.column) + ": purlin " + purlin.mark + ": ";
    try {
      std::optional<CheckInput> input = purlin_input(file, purlin);
      if (!input) return Failure{where + "no section of the catalogue holds (section = \"lightest\")"};
      inputs.push_back(std::move(*input));
    } catch (const UsageError& error) {
      // check_input_from throws as it would for a typed command; catching here adds the purlin's
      // place in the file. The first purlin that fails ends the loop, so one is reported at a
      // time.
      return Failure{where + error.line};
    }
  }
  return inputs;
}

/// The folder the workbook is made in: the one it goes to, or the temporary one for standard output.
std::string workbook_folder(const std::optional<std::string>& output) {
  if (!output || output->empty() || *output == "-") {
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  }
  // out/w.xlsx gives "out", w.xlsx gives ".", and /w.xlsx gives "/", where cutting at the slash
  // would leave an empty name.
  const std::size_t slash = output->rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : output->substr(0, slash);
}

// Only the workbook needs `folder`. The last line takes any other format as text, which holds
// because checked_format has let just the four names through.
Outcome<std::string> document_bytes(const std::string& format, const BuildingFile& file,
                                    const BuildingResults& results, const std::string& folder) {
  if (format == "json") return building_json(file, results);
  if (format == "pdf") return typeset_document(building_document(file, results));
  if (format == "xlsx") return write_workbook(building_workbook(file, results), folder);
  return building_text(file, results);
}

int run_building(const BuildingOptions& o) {
  const std::string format = checked_format(o);
  Outcome<BuildingFile> file = read_building_file(*o.file, today_text());
  if (!file) {
    say("purlin: " + file.reason());
    return exit_usage_error;
  }
  Outcome<std::vector<CheckInput>> inputs = purlin_inputs(*file, *o.file);
  if (!inputs) {
    say("purlin: " + inputs.reason());
    return exit_usage_error;
  }
  // The inputs are given up here; the document is made from the file and the results alone.
  const BuildingResults results = check_building(*file, std::move(*inputs));
  Outcome<std::string> bytes = document_bytes(format, *file, results, workbook_folder(o.output));
  if (!bytes) {
    say("purlin: the document could not be made: " + bytes.reason());
    return exit_io_failure;
  }
  CommandOutput output{*bytes, false, std::nullopt, file->project.name, o.output};
  // Only the text has an encoding to choose; the JSON, PDF and workbook go out as they were made.
  if (format == "text") set_text(output, *bytes, checked_encoding(o.encoding));
  if (o.print) output.printout = building_text(*file, results);
  // The output comes before the verdict, so the marks of failing purlins are named only once the
  // document is out.
  if (give_output(output) != 0) return exit_io_failure;
  if (results.ok) return exit_normal_end;
  say("purlin: not every purlin holds: " + failing_marks(results));
  return exit_does_not_hold;
}

}  // namespace

std::function<int()> building_command(CommandOptions& options) {
  // The options are bound to members of this struct now and filled in by the parse later, so the
  // returned function shares its ownership to keep it alive until the command runs.
  auto typed = std::make_shared<BuildingOptions>();
  options.operand("FILE", "the building file (TOML)", typed->file);
  options.value(format_option, typed->format);
  options.value(encoding_option, typed->encoding);
  options.value(output_option, typed->output);
  options.flag(print_option, typed->print);
  options.examples("  purlin building warehouse.toml\n"
                   "  purlin building warehouse.toml -o warehouse.pdf\n"
                   "  purlin building warehouse.toml --format xlsx -o warehouse.xlsx\n");
  return [typed] { return run_building(*typed); };
}

}  // namespace purlin
