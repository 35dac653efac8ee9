/*
 * Turns the typed text of the site's wind and snow options into the wind site, the snow site and
 * the snow's deflection limit of a check's input. declare_site_loads binds the options to the
 * fields of SiteLoadOptions; once parsing has filled these, apply_site_loads checks the wind, then
 * the snow, then the limit, and the first fault found ends the work as a UsageError. The text
 * stays unparsed until then, so that an option left out differs from one typed badly. The option
 * constants are told apart by address, so pass the constants themselves, not copies.
 */
#include "command_line/site_options.h"

#include <cmath>
#include <utility>
#include <vector>

#include "command_options/option_values.h"

namespace purlin {
namespace {

// The range stands here in words and again as the bounds checked_wind_site passes to
// checked_between; change both together.
const OptionSpec v0_option{"--v0", "V", "the site's wind: V0 in m/s, 30 to 46",
                           "a number from 30 to 46 (the region's design wind speed V0, m/s)"};
const OptionSpec terrain_option{"--terrain", "CAT", "the site's wind: terrain I, II, III or IV",
                                "I, II, III or IV (the terrain's roughness category)"};
const OptionSpec height_option{
    "--height", "H", "the site's wind: H in m, the mean of height and eaves",
    "a number above 0, at most 60 (H, the mean of the building's height and its eaves' height, m; "
    "above 60 m the wind needs the Minister's approval)"};
const OptionSpec zone_option{"--zone", "ZONE", "the site's wind: general, edge, corner, ridge-end",
                             "general, edge, corner or ridge-end (the purlin's zone of the roof)"};
const OptionSpec closure_option{
    "--closure", "KIND", "closed (default) or open: walls with a dominant opening",
    "closed or open (an open building has walls with a dominant opening; a canopy is not covered)"};
const OptionSpec roof_option{"--roof", "FORM", "gable (default) or mono", "gable or mono (the roof's form)"};
const OptionSpec plan_option{"--plan", "AxB", "the plan's sides in m, for the edge strips' width",
                             "the plan's sides AxB in m, each above 0, such as 48x60"};
const OptionSpec snow_depth_option{"--snow-depth", "D", "the site's snow: its design depth in cm",
                                   "a number above 0 (the design snow depth, cm)"};
// The least value is written out here, while checked_snow_site compares with least_snow_unit; the
// two must agree.
const OptionSpec snow_unit_option{"--snow-unit", "R", "N/m2 per cm of depth (default 20)",
                                  "a number 20 or more (the snow's unit weight, N/m2 per cm of depth)"};
const OptionSpec roof_length_option{
    "--roof-length", "LR", "m from the roof's top to its lowest edge",
    "a number above 0 (the horizontal length from the roof's top to its lowest edge, eaves included, m)"};
// A flag takes no value, so the value's name and the text on accepted values stay empty.
const OptionSpec snow_removal_option{"--snow-removal", "", "snow cleared by custom: at most 100 cm counts", ""};
const OptionSpec snow_limit_option{"--snow-limit", "N", "G+S deflection limit L/N (default --limit; none)",
                                   "a number above 0, or none (the deflection limit L/N under the design snow)"};

/// The site's wind: the four that go together, in the order a usage error names them.
const OptionSpec* const wind_group[] = {&v0_option, &terrain_option, &height_option, &zone_option};

// Finds the field by the option's address. A pointer that is none of the first three falls through
// to the zone, so pass only members of wind_group.
const std::optional<std::string>& wind_value(const SiteLoadOptions& t, const OptionSpec* option) {
  return option == &v0_option ? t.v0 : option == &terrain_option ? t.terrain : option == &height_option ? t.height : t.zone;
}

/// A number from `least` to `most`, `least` itself only when `least_allowed`.
double checked_between(const OptionSpec& option, const std::string& text, double least, bool least_allowed,
                       double most) {
  // Text that is no number and a number out of range end in the same usage error. HUGE_VAL as
  // `most` leaves the range without an upper bound.
  const std::optional<float> value = dialog_number(text);
  if (!value || *value < least || (!least_allowed && *value == least) || *value > most) throw bad_value(option, text);
  return *value;
}

/// The one of `values` whose name is `text`, or a usage error.
template <class Value>
Value checked_named(const OptionSpec& option, const std::string& text, std::initializer_list<Value> values,
                    const char* (*name)(Value)) {
  // The match is exact, capitals included, and only the values listed by the caller can be chosen:
  // an enumerator added later is refused until it joins that list.
  for (Value value : values)
    if (text == name(value)) return value;
  throw bad_value(option, text);
}

/// The plan's sides, "48x60" (m).
WindSite::Plan checked_plan(const std::string& text) {
  // Splits at the first x: "48x60" has it at 2, so the sides are "48" and "60".
  const std::size_t x = text.find('x');
  if (x == std::string::npos) throw bad_value(plan_option, text);
  const std::optional<float> a = dialog_number(text.substr(0, x)), b = dialog_number(text.substr(x + 1));
  // An empty side, as in "x60" or "48x", is refused whatever dialog_number makes of empty text.
  // Writing !(*a > 0) rather than *a <= 0 also refuses a value that is not a number.
  if (x == 0 || x + 1 == text.size() || !a || !b || !(*a > 0) || !(*b > 0)) throw bad_value(plan_option, text);
  return {*a, *b};
}

/// "--terrain and --zone are missing", naming each of the four not given.
std::string missing_names(const std::vector<std::string>& names) {
  std::string text;
  // The separator goes before each name but the first: one name gives "--zone is missing", three
  // give "--terrain, --height and --zone are missing".
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text + (names.size() == 1 ? " is missing" : " are missing");
}

// Gives no wind site when none of the four wind options is typed, and a usage error when only some
// are. With --height and --zone alone, `absent` holds --v0 and --terrain, and `first` is --height.
std::optional<WindSite> checked_wind_site(const SiteLoadOptions& t, const SiteBasis& basis) {
  std::vector<std::string> absent;
  const OptionSpec* first = nullptr;
  for (const OptionSpec* option : wind_group)
    if (!wind_value(t, option))
      absent.emplace_back(option->name());
    else if (!first)
      first = option;
  const std::pair<bool, const OptionSpec*> describing[] = {
      {t.closure.has_value(), &closure_option}, {t.roof.has_value(), &roof_option}, {t.plan.has_value(), &plan_option}};
  // Closure, roof form and plan only refine a wind site, so typing one without any of the four is
  // an error rather than being silently ignored.
  if (!first) {
    for (const auto& [given, option] : describing)
      if (given) throw without_effect(*option, "it describes the site's wind of --v0, --terrain, --height and --zone");
    return std::nullopt;
  }
  // Tested before the missing names: someone who typed --wind and --v0 is told to choose between
  // them, not to add three more options.
  if (basis.wind_typed)
    throw UsageError{"options --wind and " + std::string(first->name()) +
                     ": give one of them (a wind pressure typed, or the site's wind)"};
  if (!absent.empty())
    throw UsageError{"options --v0, --terrain, --height and --zone go together: " + missing_names(absent)};
  WindSite site;
  // From here on all four fields hold a text, since an absent one has thrown above; the
  // dereferences rely on that.
  site.v0 = checked_between(v0_option, *t.v0, 30, true, 46);
  site.terrain = checked_named(terrain_option, *t.terrain, {Terrain::i, Terrain::ii, Terrain::iii, Terrain::iv},
                               terrain_name);
  site.height_m = checked_between(height_option, *t.height, 0, false, 60);
  site.zone = checked_named(zone_option, *t.zone,
                            {WindZone::general, WindZone::edge, WindZone::corner, WindZone::ridge_end}, zone_name);
  // When one of these three is left out, WindSite's own initial value stands.
  if (t.closure) site.closure = checked_named(closure_option, *t.closure, {Closure::closed, Closure::open}, closure_name);
  if (t.roof) site.roof = checked_named(roof_option, *t.roof, {RoofForm::gable, RoofForm::mono}, roof_name);
  if (t.plan) site.plan = checked_plan(*t.plan);
  return site;
}

}  // namespace

namespace {

// Only builds the error; the caller has to throw it.
UsageError without_depth(const OptionSpec& option) {
  return without_effect(option, "it belongs to the snow from its depth, which --snow-depth gives");
}

// Gives no snow site without --snow-depth, and then refuses the options that would refine it. The
// range checks come first, as the later tests compare the depth as a number.
std::optional<SnowSite> checked_snow_site(const SiteLoadOptions& t, const SiteBasis& basis) {
  if (!t.snow_depth) {
    if (t.snow_unit) throw without_depth(snow_unit_option);
    if (t.roof_length) throw without_depth(roof_length_option);
    if (t.snow_removal) throw without_depth(snow_removal_option);
    return std::nullopt;
  }
  if (basis.snow_typed)
    throw UsageError{"options --snow and --snow-depth: give one of them (a snow load typed, or the site's snow depth)"};
  SnowSite site;
  site.depth_cm = checked_between(snow_depth_option, *t.snow_depth, 0, false, HUGE_VAL);
  if (t.snow_unit) site.unit = checked_between(snow_unit_option, *t.snow_unit, least_snow_unit, true, HUGE_VAL);
  if (t.roof_length) site.roof_length_m = checked_between(roof_length_option, *t.roof_length, 0, false, HUGE_VAL);
  site.snow_removal = t.snow_removal;
  // The limit itself already counts as heavy snow. The flag is demanded rather than set here,
  // because it also brings the long-term snow case.
  if (site.depth_cm >= heavy_snow_depth_cm && !basis.heavy_snow)
    throw UsageError{"option --snow-depth: a design depth of 1 m or more makes a heavy-snow area (Notice 1455 of "
                     "2000), with its long-term snow case and the authority's unit weight: give --heavy-snow and "
                     "--snow-unit"};
  // Depends on the flag alone, not the depth: 50 cm with --heavy-snow still needs --snow-unit, so
  // the default unit weight is not used there.
  if (basis.heavy_snow && !t.snow_unit)
    throw UsageError{"option --snow-unit is required with --heavy-snow: the local authority sets the unit weight "
                     "of snow (N/m2 per cm of depth), often varying with the depth"};
  // Comes last because it needs the checked depth and the roof's length, if typed. The roof's
  // length is demanded only when rain_on_snow reports that it cannot decide without it.
  if (rain_on_snow(basis.heavy_snow, site.depth_cm, roof_angle_deg(basis.slope), site.roof_length_m) ==
      RainOnSnow::no_roof_length)
    throw UsageError{"option --roof-length is required: outside heavy-snow areas a snow depth of 15 cm or more "
                     "on a roof of 15 degrees or less takes the rain-on-snow increase (up to 1.67), which cannot "
                     "be decided without the roof's length"};
  return site;
}

}  // namespace

// The parser's side keeps pointers to the constants and to the fields of `typed`, so `typed` must
// stay in place until parsing is over.
void declare_site_loads(CommandOptions& options, SiteLoadOptions& typed) {
  options.value(v0_option, typed.v0);
  options.value(terrain_option, typed.terrain);
  options.value(height_option, typed.height);
  options.value(zone_option, typed.zone);
  options.value(closure_option, typed.closure);
  options.value(roof_option, typed.roof);
  options.value(plan_option, typed.plan);
  options.value(snow_depth_option, typed.snow_depth);
  options.value(snow_unit_option, typed.snow_unit);
  options.value(roof_length_option, typed.roof_length);
  options.flag(snow_removal_option, typed.snow_removal);
  options.value(snow_limit_option, typed.snow_limit);
}

// The table's order decides which option is named when several are given: the wind's come first,
// --snow-limit last. An option added to SiteLoadOptions needs a row here too, or it goes
// unnoticed.
const OptionSpec* site_option_given(const SiteLoadOptions& t) {
  const std::pair<bool, const OptionSpec*> given[] = {
      {t.v0.has_value(), &v0_option},           {t.terrain.has_value(), &terrain_option},
      {t.height.has_value(), &height_option},   {t.zone.has_value(), &zone_option},
      {t.closure.has_value(), &closure_option}, {t.roof.has_value(), &roof_option},
      {t.plan.has_value(), &plan_option},       {t.snow_depth.has_value(), &snow_depth_option},
      {t.snow_unit.has_value(), &snow_unit_option}, {t.roof_length.has_value(), &roof_length_option},
      {t.snow_removal, &snow_removal_option},   {t.snow_limit.has_value(), &snow_limit_option},
  };
  for (const auto& [is_given, option] : given)
    if (is_given) return option;
  return nullptr;
}

// Writes into `input` as it goes: if the snow's checks throw, the wind site has already been set,
// so do not go on using `input` after a UsageError.
void apply_site_loads(const SiteLoadOptions& typed, const SiteBasis& basis, CheckInput& input) {
  input.loads.wind_site = checked_wind_site(typed, basis);
  input.loads.snow_site = checked_snow_site(typed, basis);
  // Set before the early return, so that without --snow-limit the design snow takes the limit of
  // --limit.
  input.snow_limit = basis.limit;
  if (!typed.snow_limit) return;
  // Snow can come from --snow or from the depth just checked; with neither, the limit would apply
  // to nothing.
  if (!basis.snow_typed && !input.loads.snow_site)
    throw without_effect(snow_limit_option, "it is the deflection limit under the snow of --snow or --snow-depth");
  // The word is tested before the text is read as a number. An empty limit means no deflection
  // check figure under the snow, while "150" stores 150.
  if (*typed.snow_limit == "none")
    input.snow_limit.reset();
  else
    input.snow_limit = checked_between(snow_limit_option, *typed.snow_limit, 0, false, HUGE_VAL);
}

}  // namespace purlin
