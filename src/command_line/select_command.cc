/*
 * Chooses the lightest catalogue sections for a roof in one of two ways: by the load tables with
 * --load, or by the whole check with --dead. Both ways start from the same SelectOptions, held as
 * typed until checked_select or checked_roof turns them into a request, then cut the result to
 * --top, show it and derive the exit status. select_roof_from stops after the reading and returns
 * the --dead roof alone.
 */
#include "command_line/select_command.h"

#include <cmath>
#include <memory>

#include "calc/load_columns.h"
#include "check/check_selection.h"
#include "command_line/argument_list.h"
#include "command_line/check_options.h"
#include "command_line/command_output.h"
#include "command_options/option_values.h"
#include "command_line/table_input_options.h"
#include "runtime/exit_status.h"
#include "sections/catalogue.h"
#include "sections/selection.h"
#include "sections/selection_listing.h"
#include "record/word_wrap.h"

namespace purlin {
namespace {

const OptionSpec load_option{"--load", "W", "the roof load per m2 of roof, by the tables; or --dead",
                             takes_load, takes_load_si};
const OptionSpec select_dead_option{"--dead", "G", "dead load per m2 of roof, by the whole check; or --load",
                                    dead_option.takes, dead_option.takes_si};
const OptionSpec limit_option{"--limit", "N", "L/N: 180 .. 600 (default 200); 100-1000 with --dead",
                              "180, 200, 300, 360, 400, 450 or 600 (the deflection limit L/n)"};
// With --dead the limit is the check's, as `purlin check` takes it.
const OptionSpec check_limit_option{"--limit", "N", "", takes_check_limit};
const OptionSpec select_slope_option{"--slope", "N", "roof slope (default 0, the safe side)", takes_slope};
const OptionSpec strong_axis_option{"--strong-axis-only", "",
                                    "the tables' reading alone: the weak axis not checked", ""};
const OptionSpec format_option{"--format", "FORMAT", "text (default) or json", "text or json"};
// The 44 is written by hand here, whereas checked_top takes its bound from the catalogue's size,
// so a change in the number of sections has to be carried into this text.
const OptionSpec top_option{"--top", "N", "list the N lightest only (default: all)",
                            "a whole number from 1 to 44 (the lightest sections listed)"};
// A listing read at a terminal fits its 80 columns.
constexpr std::size_t listing_width = 80;
// Not an option of its own: the two that a selection needs one of.
const OptionSpec load_or_dead{"--load or --dead", "", "",
                              "a roof load per m2 for the tables, or the roof's dead load for the check"};

/// The options of `purlin select`, as typed.
struct SelectOptions {
  // Left empty when not typed, which matters for each: a missing span is an error, a missing load
  // calls for --dead, and a missing stress becomes 1600 by the tables but stays unset for the
  // whole check.
  std::optional<std::string> load, span, stress;
  // Defaults are kept as text, so they pass through the same checks as a typed value.
  std::string limit = "200";
  std::string slope = "0";
  std::string spacing = "1";
  std::string units = "kgf";
  std::string format = "text";
  std::optional<std::string> top;
  bool no_self_weight = false;
  bool strong_axis_only = false;
  CheckLoadOptions check;  // with --dead: chosen by the whole check
};


// The value must be whole, at most 1000 and known to deflection_column: "200.5" fails the first
// test and "5000" the second. The bound stands before the cast because a float above the range of
// int has no defined conversion.
int checked_limit(const std::string& text) {
  std::optional<float> limit = dialog_number(text);
  if (!limit || *limit != std::floor(*limit) || *limit > 1000 ||
      deflection_column(static_cast<int>(*limit)) == nullptr)
    throw bad_value(limit_option, text);
  return static_cast<int>(*limit);
}

SelectionAsked checked_select(const SelectOptions& options) {
  checked_choice(format_option, options.format, {"text", "json"});
  SelectionAsked checked;
  SelectionRequest& request = checked.request;
  TableInput& table = request.table;
  // The units are settled first, since the wording of a refused load and the stresses accepted
  // both depend on them.
  table.units = checked_units(units_option, options.units);
  const float load = checked_number(load_option, options.load, false, table.units);
  const CheckedSpan span = checked_span(options.span);
  request.row_number = span.row_number;
  request.limit = checked_limit(options.limit);
  table.allowable_stress = checked_stress(stress_option, options.stress.value_or("1600"), table.units);
  table.slope = checked_number(select_slope_option, options.slope, true);
  table.spacing = checked_number(spacing_option, options.spacing, false);
  request.load = load;
  request.self_weight = !options.no_self_weight;
  request.sag_rods = checked_sag_rods(options.check);
  request.strong_axis_only = options.strong_axis_only;
  checked.span_m = span.span_m;
  return checked;
}

/// The roof of a selection by the whole check, with its values as they were given.
CheckInput checked_roof(const SelectOptions& options) {
  // Checked here although the roof does not hold it, so select_roof_from refuses a bad --format
  // just as the command does.
  checked_choice(format_option, options.format, {"text", "json"});
  if (options.strong_axis_only) throw without_effect(strong_axis_option, "--dead asks for the whole check");
  if (options.load) throw UsageError{"options --load and --dead: give one of them (a load for the tables, or the roof's loads for the check)"};
  CheckBasis basis;
  basis.units = checked_units(units_option, options.units);
  // Called only for the usage error it may raise; its result is dropped, and the next line reads
  // the span again for the check.
  checked_span(options.span);
  basis.span_m = checked_double(span_option, options.span, false);
  basis.limit = checked_check_limit(check_limit_option, options.limit);
  // Set only when --stress was typed. Unlike checked_select, no 1600 is filled in here.
  if (options.stress) basis.table_stress = checked_stress(stress_option, *options.stress, basis.units);
  basis.slope = checked_double(select_slope_option, options.slope, true);
  basis.spacing_m = checked_double(spacing_option, options.spacing, false);
  basis.self_weight = !options.no_self_weight;
  // Any section of the catalogue stands in until each is checked in turn.
  return checked_check_input(options.check, basis, lip_channel_catalogue().front());
}

/// --top: how many of the lightest are listed; all when not given.
std::size_t checked_top(const std::optional<std::string>& text) {
  if (!text) return lip_channel_catalogue().size();
  std::optional<float> top = dialog_number(*text);
  // An empty text reads as 0 and is refused by the test against 1. With at least one section asked
  // for, the cut list is empty only when nothing held.
  if (!top || *top != std::floor(*top) || *top < 1 || *top > static_cast<float>(lip_channel_catalogue().size()))
    throw bad_value(top_option, *text);
  return static_cast<std::size_t>(*top);
}

/// The first `count` of `sections`, the lightest.
template <class Section>
std::vector<Section> lightest(std::vector<Section> sections, std::size_t count) {
  // Keeps the front of the list, so it relies on the sections arriving lightest first.
  if (sections.size() > count) sections.resize(count);
  return sections;
}

int select_by_check(const SelectOptions& options) {
  // Read before the roof is checked against the catalogue, so a bad --top is reported without that
  // work.
  const std::size_t top = checked_top(options.top);
  const CheckInput roof = checked_roof(options);
  const std::vector<CheckedSection> sections = sections_that_hold(roof);
  const std::vector<CheckedSection> listed = lightest(sections, top);
  // Only the text is wrapped to the listing's width; JSON goes out as it was made.
  const int shown = show(options.format == "json" ? holding_json(roof, listed)
                                                  : wrapped_at_words(holding_text(roof, listed), listing_width));
  // A failed write outranks the verdict: the status then says the output was lost, not whether a
  // section holds.
  if (shown != 0) return exit_io_failure;
  return sections.empty() ? exit_does_not_hold : exit_normal_end;
}

int select_by_tables(const SelectOptions& options) {
  CheckLoadOptions others = options.check;
  // In this copy the sag rods are set to 0, so the search below finds only the check's other
  // options. The rods that were typed stay in `options.check` and are judged further down.
  others.sag_rods.assign(1, '0');  // the weak axis's, with --load too
  if (const OptionSpec* option = check_option_given(others))
    throw without_effect(*option, "it is one of the check's, which --dead asks for");
  const std::size_t top = checked_top(options.top);
  const SelectionAsked checked = checked_select(options);
  // Sag rods count only where the weak axis is checked, so a nonzero number is refused under
  // --strong-axis-only or on a flat roof. The dereference rests on the step above: no other option
  // of the check got past it, which leaves the sag rods as the one to name.
  if (checked.request.sag_rods != 0 && !checked.request.weak_axis_checked())
    throw without_effect(*check_option_given(options.check),
                         options.strong_axis_only ? "the weak axis is not checked" : "a flat roof has no weak-axis load");
  // The tables choose first, by the roof load; the weak axis is then applied to their choice.
  const std::vector<SelectedSection> sections =
      holding_on_weak_axis(checked.request, select_sections(checked.request));
  const std::vector<SelectedSection> listed = lightest(sections, top);
  const int shown = show(options.format == "json" ? selection_json(checked, listed)
                                                  : wrapped_at_words(selection_text(checked, listed), listing_width));
  if (shown != 0) return exit_io_failure;
  return sections.empty() ? exit_does_not_hold : exit_normal_end;
}

// Used by both select_command and select_roof_from, so the two accept the same options. The parser
// is handed references into `*typed`, which must therefore stay alive until parsing is done.
void declare_select(CommandOptions& options, SelectOptions* typed) {
  options.value(load_option, typed->load);
  options.value(span_option, typed->span);
  options.value(spacing_option, typed->spacing);
  options.value(limit_option, typed->limit);
  options.value(stress_option, typed->stress);
  options.value(select_slope_option, typed->slope);
  options.value(units_option, typed->units);
  options.flag(no_self_weight_option, typed->no_self_weight);
  options.flag(strong_axis_option, typed->strong_axis_only);
  options.value(format_option, typed->format);
  options.value(top_option, typed->top);
  declare_check_loads(options, typed->check, select_dead_option);
}

}  // namespace

CheckInput select_roof_from(const std::vector<std::string>& arguments) {
  SelectOptions typed;
  parse_argument_list("select", arguments, [&typed](CommandOptions& options) { declare_select(options, &typed); });
  // --load cannot stand in for --dead here, because the tables' way has no CheckInput to return.
  // --top is accepted but not checked, as it does not affect the roof.
  if (!typed.check.dead) throw missing(select_dead_option);
  return checked_roof(typed);
}

std::function<int()> select_command(CommandOptions& options) {
  // Shared with the returned function, which reads the options after this call has ended.
  auto typed = std::make_shared<SelectOptions>();
  declare_select(options, typed.get());
  options.examples("  purlin select --load 150 --span 4.05\n"
                   "  purlin select --units si --load 600 --span 4.5 --spacing 1.8 --slope 30\n"
                   "  purlin select --span 4.5 --slope 30 --dead 30 --wind -150 --sag-rods 1\n",
                   "One of --load and --dead is required: --load W chooses by the tables' loads, --dead G\n"
                   "by the whole check of the roof, whose options follow --dead.\n");
  return [typed] {
    // Runs before either way is chosen, so a missing span or load is reported the same for both.
    check_required({{span_option, typed->span.has_value()},
                    {load_or_dead, typed->load.has_value() || typed->check.dead.has_value()}});
    // When --load and --dead are both given, this takes the check's way, where checked_roof
    // refuses the pair.
    return typed->check.dead ? select_by_check(*typed) : select_by_tables(*typed);
  };
}

}  // namespace purlin
