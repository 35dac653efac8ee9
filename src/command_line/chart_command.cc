/*
 * Draws the load–span chart of one table into a file whose ending picks the format. The options
 * become a table request and, with --load, a load to mark; both go into a plan, which is drawn in
 * memory and only then handed to give_output. A wrong option is thrown as UsageError, while a load
 * above the whole table or a failed drawing is reported by run_chart, and in those cases no file
 * is written.
 */
#include "command_line/chart_command.h"

#include <memory>
#include <optional>
#include <string>

#include "calc/load_units.h"
#include "chart/chart_of_table.h"
#include "command_line/command_output.h"
#include "command_options/option_values.h"
#include "command_line/table_input_options.h"
#include "printing/module_loader.h"
#include "record/field_format.h"
#include "runtime/exit_status.h"

namespace purlin {
namespace {

const OptionSpec load_option{"--load", "W", "mark the longest spans that carry this roof load",
                             takes_load, takes_load_si};
const OptionSpec mass_option{"--mass", "KG", "the purlin's mass in kg/m (default: the section's, or 0)",
                             "a number 0 or more (the purlin's mass, kg/m)"};
const OptionSpec chart_file_option{"-o,--output", "FILE", "the chart's FILE: .svg, .png or .pdf; required",
                                   "a file ending in .svg, .png or .pdf (the chart)"};

/// The options of `purlin chart`, as typed.
struct ChartOptions {
  TableInputOptions table;
  std::optional<std::string> load;
  std::optional<std::string> mass;
  bool no_self_weight = false;
  std::string output;
};

// The ending is the only choice of format, as the command has no --format. An empty name counts as
// missing, just as it does in run_chart's list of required options.
ChartFormat checked_format(const std::string& output) {
  if (output.empty()) throw missing(chart_file_option);
  if (has_ending(output, ".svg")) return ChartFormat::svg;
  if (has_ending(output, ".png")) return ChartFormat::png;
  if (has_ending(output, ".pdf")) return ChartFormat::pdf;
  throw bad_value(chart_file_option, output);
}

/// The load a chart marks, with the own weight of the section or of --mass.
std::optional<ChartLoad> checked_load_of(const ChartOptions& options, const TableInput& input) {
  // Without --load there is nothing to add an own weight to, so an option about it is refused
  // rather than ignored.
  if (!options.load) {
    if (options.mass) throw without_effect(mass_option, "the own weight is added to --load");
    if (options.no_self_weight) throw without_effect(no_self_weight_option, "the own weight is added to --load");
    return std::nullopt;
  }
  // A --mass typed replaces the section's mass, even when it is 0.
  const double mass = options.mass ? checked_number(mass_option, options.mass, true)
                                   : section_mass_of(options.table);
  ChartLoad load;
  // The load is read in the table's units, and the own weight below is asked for in the same ones,
  // so that the two can be added.
  load.load = checked_number(load_option, options.load, false, input.units);
  // The order matters: --no-self-weight is looked at first, so it is recorded as in_the_load even
  // when the mass is 0. The last branch sets only the weight and leaves `own` as ChartLoad starts
  // it; run_chart mentions the own weight in its message only when `own` is `counted`.
  if (options.no_self_weight)
    load.own = ChartLoad::OwnWeight::in_the_load;
  else if (mass == 0)
    load.own = ChartLoad::OwnWeight::no_mass;
  else
    load.own_weight = own_weight_per_m2(mass, input.spacing, input.units);
  return load;
}

int run_chart(const ChartOptions& options) {
  // The chart's file joins the table's required options, so that one call judges them together
  // before any value is read.
  std::vector<Required> required = table_input_required(options.table);
  required.push_back({chart_file_option, !options.output.empty()});
  check_required(required);
  const TableRequest table = checked_table_request(options.table);
  const ChartFormat format = checked_format(options.output);
  const std::optional<ChartLoad> load = checked_load_of(options, table.input);
  const ChartPlan plan = chart_plan_of(table, load);
  // A load above the whole table would frame no curve: said instead of drawn empty.
  if (load && largest_load(plan) < load->needed()) {
    // The comparison uses needed(), but the message repeats --load as typed, so it has to say when
    // the own weight was counted as well.
    say("purlin: no span of the table carries --load " + *options.load +
        (load->own == ChartLoad::OwnWeight::counted ? " and the own weight" : "") + " (its largest load is " +
        decimal_text(largest_load(plan), 0) + " " + std::string(load_unit_text(table.input.units)) +
        ", at 1.00 m); no chart is written");
    // The options were valid, so this is the status of a check that does not hold, not a usage
    // error.
    return exit_does_not_hold;
  }
  Outcome<std::string> chart = draw_chart_file(plan, format);
  if (!chart) {
    say("purlin: the chart could not be drawn: " + chart.reason());
    return exit_io_failure;
  }
  return give_output({*chart, false, std::nullopt, "", options.output});  // never empty: checked_format
}

}  // namespace

std::function<int()> chart_command(CommandOptions& options) {
  // Shared with the returned function, because the parse fills the struct after chart_command has
  // returned.
  auto typed = std::make_shared<ChartOptions>();
  declare_table_input(options, typed->table);
  options.value(load_option, typed->load);
  options.value(mass_option, typed->mass);
  options.flag(no_self_weight_option, typed->no_self_weight);
  options.value(chart_file_option, typed->output);
  options.examples("  purlin chart --section C-100x50x20x2.3 --slope 25 -o chart.png\n"
                   "  purlin chart --section C-150x50x20x2.3 --slope 30 --load 60 -o chart.svg\n");
  return [typed] { return run_chart(*typed); };
}

}  // namespace purlin
