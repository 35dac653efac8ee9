/*
 * Turns the option texts of a purlin's check, as typed, into the CheckInput that the check reads.
 * declare_check_loads() binds each option to a field of CheckLoadOptions, the parser fills those
 * fields, and checked_check_input() converts them, refuses combinations that contradict each other
 * or have no effect, and adds what the command has already read as a CheckBasis. The same
 * OptionSpec objects serve for declaring an option, for naming it in a usage error and for
 * reporting which one was given. The first error found is thrown, so the order of the checks
 * decides which message the user sees.
 */
#include "command_line/check_options.h"

#include <cmath>

#include "command_options/option_values.h"
#include "record/field_format.h"

namespace purlin {

// The header declares this spec extern, so it has to stay outside the unnamed namespace that holds
// the others. Its last two texts say what the option takes, in kg/m2 and in N/m2.
const OptionSpec dead_option{"--dead", "G", "dead load on the roof surface per m2; required",
                             "a number 0 or more (the dead load on the roof surface, kg/m2)",
                             "a number 0 or more (the dead load on the roof surface, N/m2)"};

namespace {

const OptionSpec snow_option{"--snow", "SN", "design snow load per m2 of plan",
                             "a number 0 or more (the design snow load on the plan, kg/m2)",
                             "a number 0 or more (the design snow load on the plan, N/m2)"};
// An empty value name marks a flag: by it check_arguments() refuses "--heavy-snow=1" and does not
// skip the next argument as a value.
const OptionSpec heavy_snow_option{"--heavy-snow", "", "a heavy-snow area: the cases with 0.7S", ""};
const OptionSpec snow_guards_option{"--snow-guards", "", "snow guards: the roof-shape factor is 1",
                                    ""};
const OptionSpec wind_option{"--wind", "P", "wind pressure normal to the roof; suction below 0",
                             "a number (the wind pressure normal to the roof, kg/m2; below 0 for suction)",
                             "a number (the wind pressure normal to the roof, N/m2; below 0 for suction)"};
const OptionSpec sag_rods_option{"--sag-rods", "N", "0 (default), 1 at mid-span, 2 at the thirds",
                                 "0, 1 or 2 (the sag rods: none, one at mid-span, two at the thirds)"};
const OptionSpec brace_option{"--rods-brace-lower-flange", "",
                              "the rods hold the lower flange: lb = L / (rods + 1)", ""};
const OptionSpec lb_option{"--lb", "M", "the lower flange's unbraced length in m (default: the span)",
                           "a number above 0, at most the span (the unbraced length of the lower flange, m)"};
const OptionSpec rod_option{"--rod", "SIZE", "check the rods: M12 or M16", "M12 or M16 (the sag rod checked)"};
const OptionSpec purlins_per_rod_option{"--purlins-per-rod", "N",
                                        "purlins one rod collects (default 1)",
                                        "a whole number from 1 to 1000 (the purlins one rod collects up to its anchorage)"};
const OptionSpec steel_option{"--steel", "GRADE", "SSC400 (default), F = 235 N/mm2",
                              "SSC400 (the steel of the lip channel)"};

/// A whole number from `least` to `most`.
int checked_whole(const OptionSpec& option, const std::string& text, int least, int most) {
  // The range is tested before the cast, so the conversion to int cannot overflow. Both ends are
  // allowed: with 0 to 2, a value of 2 passes, 3 is out of range, and 1.5 is refused because its
  // floor is 1. NaN fails too, as it never equals its own floor.
  std::optional<float> value = dialog_number(text);
  if (!value || *value != std::floor(*value) || *value < static_cast<float>(least) ||
      *value > static_cast<float>(most))
    throw bad_value(option, text);
  return static_cast<int>(*value);
}

// Builds the error without throwing it, so the throw stays visible at the caller.
UsageError needs_rods(const OptionSpec& option) {
  return {"option " + std::string(option.name()) + " takes effect with sag rods: give --sag-rods 1 or 2"};
}

// An option that depends on sag rods is refused when their number is 0, rather than silently
// ignored. The number is therefore read first.
Bracing checked_bracing(const CheckLoadOptions& typed, double span_m) {
  Bracing b;
  b.sag_rods = checked_whole(sag_rods_option, typed.sag_rods, 0, 2);
  // Both options set `unbraced`; without this test --lb, handled later, would silently win.
  if (typed.lb && typed.rods_brace_lower_flange)
    throw UsageError{"options --lb and --rods-brace-lower-flange: give one of them"};
  if (typed.rods_brace_lower_flange) {
    // With no rods, L / (rods + 1) is the whole span and the flag would change nothing. With 2
    // rods on a 6 m span it stands for 2 m.
    if (b.sag_rods == 0) throw needs_rods(brace_option);
    b.unbraced = Bracing::Unbraced::between_rods;
  }
  if (typed.lb) {
    const double lb = checked_double(lb_option, typed.lb, false);
    // A length equal to the span is accepted; only a longer one is refused.
    if (lb > span_m) throw bad_value(lb_option, *typed.lb);
    b.unbraced = Bracing::Unbraced::given;
    b.lb_m = lb;
  }
  if (typed.rod) {
    if (b.sag_rods == 0) throw needs_rods(rod_option);
    b.rod = checked_choice(rod_option, *typed.rod, {"M12", "M16"});
  }
  if (typed.purlins_per_rod) {
    if (b.sag_rods == 0) throw needs_rods(purlins_per_rod_option);
    b.purlins_per_rod = checked_whole(purlins_per_rod_option, *typed.purlins_per_rod, 1, 1000);
  }
  return b;
}

}  // namespace

// Both ends pass: 100 and 1000 are accepted, 99 is not. The range is tested on the dialog's
// reading of the text, while the value returned comes from a second reading by
// checked_signed_double().
double checked_check_limit(const OptionSpec& option, const std::string& text) {
  std::optional<float> limit = dialog_number(text);
  if (!limit || *limit < least_check_limit || *limit > most_check_limit) throw bad_value(option, text);
  return checked_signed_double(option, text, LoadUnits::kgf);
}

// The options are bound to the fields of `typed` by reference, so `typed` must stay alive and in
// place until the command line is parsed and its values are read.
void declare_check_loads(CommandOptions& options, CheckLoadOptions& typed, const OptionSpec& dead) {
  options.value(dead, typed.dead);
  options.value(snow_option, typed.snow);
  options.flag(heavy_snow_option, typed.heavy_snow);
  options.flag(snow_guards_option, typed.snow_guards);
  options.value(wind_option, typed.wind);
  options.value(sag_rods_option, typed.sag_rods);
  options.flag(brace_option, typed.rods_brace_lower_flange);
  options.value(lb_option, typed.lb);
  options.value(rod_option, typed.rod);
  options.value(purlins_per_rod_option, typed.purlins_per_rod);
  options.value(steel_option, typed.steel);
  declare_site_loads(options, typed.site);
}

int checked_sag_rods(const CheckLoadOptions& typed) { return checked_whole(sag_rods_option, typed.sag_rods, 0, 2); }

// Where several options were given, the order of the array decides which is named; the site's
// options are asked last.
const OptionSpec* check_option_given(const CheckLoadOptions& t) {
  // The sag rods are a plain string with the default "0", not an optional, so an explicit
  // "--sag-rods 0" counts as not given.
  const std::pair<bool, const OptionSpec*> given[] = {
      {t.snow.has_value(), &snow_option},      {t.heavy_snow, &heavy_snow_option},
      {t.snow_guards, &snow_guards_option},    {t.wind.has_value(), &wind_option},
      {t.sag_rods != "0", &sag_rods_option},   {t.rods_brace_lower_flange, &brace_option},
      {t.lb.has_value(), &lb_option},          {t.rod.has_value(), &rod_option},
      {t.purlins_per_rod.has_value(), &purlins_per_rod_option}, {t.steel.has_value(), &steel_option},
  };
  for (const auto& [is_given, option] : given)
    if (is_given) return option;
  return site_option_given(t.site);
}

CheckInput checked_check_input(const CheckLoadOptions& typed, const CheckBasis& basis, const LipChannel& section) {
  const LoadUnits units = basis.units;
  CheckInput in;
  in.section = section;
  in.properties = properties_of(section);
  in.span_m = basis.span_m;
  in.spacing_m = basis.spacing_m;
  in.slope = basis.slope;
  in.limit = basis.limit;
  in.self_weight = basis.self_weight;
  // The grade is only validated: SSC400 is the one choice, so nothing about it is stored in the
  // result. A stress from --stress excludes the option even when the grade is valid.
  if (typed.steel) {
    if (basis.table_stress) throw UsageError{"options --steel and --stress: give one of them"};
    checked_choice(steel_option, *typed.steel, {"SSC400"});
  }
  if (basis.table_stress) in.table_stress = *basis.table_stress;
  // Passed as the optional itself, unlike --wind below, so a missing --dead is left to
  // checked_double() to deal with.
  in.loads.dead = checked_double(dead_option, typed.dead, true, units);
  if (typed.snow) in.loads.snow = checked_double(snow_option, typed.snow, true, units);
  if (typed.wind) in.loads.wind = checked_signed_double(wind_option, *typed.wind, units);
  // Snow counts as given by its load or by the site's snow depth. With neither, the two snow flags
  // would have nothing to act on and are refused.
  const bool snow = typed.snow || typed.site.snow_depth;
  if (!snow && typed.heavy_snow)
    throw without_effect(heavy_snow_option, "its cases are those of the snow of --snow or --snow-depth");
  if (!snow && typed.snow_guards)
    throw without_effect(snow_guards_option, "they hold the snow of --snow or --snow-depth");
  in.loads.heavy_snow = typed.heavy_snow;
  in.loads.snow_guards = typed.snow_guards;
  // Runs once the typed loads are in `in`, and is told which of snow and wind were typed, so that
  // it can tell a typed load from one left at its default.
  apply_site_loads(typed.site, {typed.snow.has_value(), typed.wind.has_value(), typed.heavy_snow, basis.slope, basis.limit},
                   in);
  // Read after the loads, so an error in a load is reported before one in the bracing.
  in.bracing = checked_bracing(typed, basis.span_m);
  in.units = units;
  return in;
}

}  // namespace purlin
