/*
 * Flattens one purlin of a building file, together with its roof, the site and the building shape,
 * into the option words that `check` reads. A small collector appends each option name and then
 * its value, and adds nothing for an optional number that is empty. For wind and for snow
 * separately, a load typed on the roof is taken first, and the site's values are used only when
 * there is none.
 */
#include "building/check_arguments.h"

#include <charconv>

namespace purlin {
namespace {

/// The shortest text without an exponent that reads back as `value`: 4.5, 0.9, 34, 1000000.
std::string number_text(double value) {
  // Fixed notation writes large and small magnitudes out in zeros: the largest double takes 309
  // digits and the tiniest about 327 characters, so 400 holds each finite value.
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
  return {buffer, end};
}

class Arguments {
 public:
  void flag(const char* option, bool given) {
    if (given) list_.emplace_back(option);
  }
  void text(const char* option, const std::string& value) {
    list_.emplace_back(option);
    list_.push_back(value);
  }
  void number(const char* option, double value) { text(option, number_text(value)); }
  void number(const char* option, const std::optional<double>& value) {
    if (value) number(option, *value);
  }
  std::vector<std::string> list() && { return std::move(list_); }

 private:
  std::vector<std::string> list_;
};

}  // namespace

std::vector<std::string> check_arguments(const BuildingFile& file, const BuildingPurlin& purlin) {
  const BuildingShape& b = file.building;
  const BuildingSite& site = file.site;
  const BuildingRoof& roof = roof_of(file, purlin);
  Arguments a;
  if (purlin.section != "lightest") a.text("--section", purlin.section);
  a.number("--span", purlin.span_m);
  a.number("--spacing", purlin.spacing_m);
  a.number("--slope", b.slope);
  a.number("--dead", roof.dead);
  if (roof.wind) {
    a.number("--wind", *roof.wind);
  } else if (site.v0_m_s) {
    a.number("--v0", *site.v0_m_s);
    // Terrain, height and zone are read without a test, so a file that gives V0 must also have
    // them for a purlin whose roof types no wind.
    a.text("--terrain", *site.terrain);
    a.number("--height", *b.height_m);
    a.text("--zone", *purlin.zone);
    a.text("--closure", b.closure);
    a.text("--roof", b.roof);
    if (b.plan_m) a.text("--plan", number_text((*b.plan_m)[0]) + "x" + number_text((*b.plan_m)[1]));
  }
  if (roof.snow) {
    a.number("--snow", *roof.snow);
  } else if (site.snow_depth_cm) {
    a.number("--snow-depth", *site.snow_depth_cm);
    a.number("--snow-unit", site.snow_unit);
    a.number("--roof-length", b.roof_length_m);
    a.flag("--snow-removal", site.snow_removal);
  }
  // Stands outside the snow branch, so the area's heavy-snow flag is passed even when the roof
  // types its own snow.
  a.flag("--heavy-snow", site.heavy_snow);
  a.flag("--snow-guards", roof.snow_guards);
  a.number("--sag-rods", purlin.sag_rods);
  a.flag("--rods-brace-lower-flange", purlin.rods_brace_lower_flange);
  a.number("--lb", purlin.lb_m);
  if (purlin.rod) a.text("--rod", *purlin.rod);
  if (purlin.purlins_per_rod) a.number("--purlins-per-rod", *purlin.purlins_per_rod);
  if (b.steel) a.text("--steel", *b.steel);
  a.number("--stress", b.stress);
  a.number("--limit", purlin.limit);
  if (purlin.snow_limit_none) a.text("--snow-limit", "none");
  a.number("--snow-limit", purlin.snow_limit);
  a.text("--units", b.units == LoadUnits::si ? "si" : "kgf");
  a.flag("--no-self-weight", purlin.no_self_weight);
  return std::move(a).list();
}

}  // namespace purlin
