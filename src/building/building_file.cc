/*
 * Turns a building file, written in TOML, into a BuildingFile, or into one line of the form
 * name:line:column: reason. The bytes are read whole, checked as UTF-8, parsed, and then taken
 * table by table through a TableReader, which checks a key as it converts it. What depends on
 * several tables together is checked last, when the parts are known to be valid on their own.
 * Inside, a fault is thrown as a BadFile and turned into a Failure by parse_building_file, so the
 * helpers that throw must run beneath it. Reading ends at the first fault found, so the order of
 * the checks decides which one the user sees.
 */
#include "building/building_file.h"

#include <fcntl.h>
#include <toml++/toml.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <initializer_list>

#include "codepage/cp932.h"
#include "runtime/printable.h"
#include "sections/lip_channel.h"

namespace purlin {

namespace {

/// What is wrong, and where; thrown inside the reader and given back as its one line.
struct BadFile {
  FilePlace place;
  std::string what;
};

// toml++ counts lines and columns from 1 and holds them unsigned; the casts are written out
// because braces refuse a narrowing conversion.
FilePlace place_of(const toml::source_region& region) {
  return {static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
}

// The text goes through printable first, so a line end or other control character from the file
// cannot break the one-line message.
std::string quoted(std::string_view text) {
  std::string out(1, '"');
  out.append(printable(text)).push_back('"');
  return out;
}

/// A number as short as it reads back: 4.5, 1e+400 never (TOML refuses it), nan, inf.
std::string number_text(double value) {
  // The shortest form of a double that reads back takes at most 24 characters, so the buffer
  // cannot run out and the error code is not looked at. to_chars writes no NUL, hence the string
  // is built up to `end`.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return {buffer, end};
}

/// A value as the file wrote it, for "takes ..., not VALUE".
std::string shown(const toml::node& node) {
  // value_exact converts nothing: the integer 1 is caught by the int64_t test and the real 1.0 by
  // the double test, so the message shows the kind of value the file holds.
  if (auto text = node.value_exact<std::string>()) return quoted(*text);
  if (auto whole = node.value_exact<int64_t>()) return std::to_string(*whole);
  if (auto real = node.value_exact<double>()) {
    // A real that is whole is shown as one, so that 1.0 is not taken for the whole number 1.
    const std::string text = number_text(*real);
    // The letters looked for are those of an exponent, "inf" and "nan". 1.0 comes from number_text
    // as "1" and is shown as "1.0", while 4.5, 1e+30 and nan stay as they are.
    return text.find_first_of(".ein") == std::string::npos ? text + ".0" : text;
  }
  if (auto truth = node.value_exact<bool>()) return *truth ? "true" : "false";
  if (node.is_date()) return "a date";
  if (node.is_time()) return "a time";
  if (node.is_date_time()) return "a date and time";
  if (node.is_array()) return "an array";
  return "a table";
}

/// Joins choices as "a, b or c".
std::string listed(std::initializer_list<std::string_view> items, std::string_view last_word = "or") {
  // The test for i > 0 comes with the test for the last item so that a list of one gives the item
  // alone, without the last word in front.
  std::string out;
  std::size_t i = 0;
  for (std::string_view item : items) {
    if (i > 0 && i + 1 == items.size()) out.append(" ").append(last_word).append(" ");
    else if (i > 0) out.append(", ");
    out += item;
    ++i;
  }
  return out;
}

// Used both for a missing table and for an unknown one. The list may live at namespace scope
// because an array behind an initializer_list made directly from braces lasts as long as the list
// itself.
const std::initializer_list<std::string_view> the_tables = {"[project]", "[site]", "[building]", "[[roof]]",
                                                             "[[purlin]]"};

/// A number is one that is finite.
bool finite(double value) { return std::isfinite(value); }

/// The keys of one table, read one by one and checked against what each takes; a key the table
/// does not have is refused when the table is first read.
class TableReader {
 public:
  // `keys` must name each key later asked for, or a file that uses it is refused here. The list is
  // used during construction and not kept. toml++ holds a table sorted by key, so of two unknown
  // keys the first in key order is reported, not the first in the file.
  TableReader(const toml::table& table, std::string heading, std::initializer_list<std::string_view> keys)
      : table_(table), heading_(std::move(heading)) {
    for (auto&& [key, value] : table) {
      bool known = false;
      for (std::string_view k : keys) known = known || key.str() == k;
      if (!known)
        throw BadFile{place_of(key.source()), "unknown key " + quoted(key.str()) + " in " + heading_ +
                                                  ": its keys are " + listed(keys, "and")};
    }
  }

  // Where the table itself stands; it serves for a key that is missing and so has no place of its
  // own.
  FilePlace place() const { return place_of(table_.source()); }
  const std::string& heading() const { return heading_; }
  const toml::node* node(std::string_view key) const { return table_.get(key); }
  // The key must be in the table, since the result of get is dereferenced unchecked. The place is
  // that of the value, not of the key's name.
  FilePlace place_of_key(std::string_view key) const { return place_of(table_.get(key)->source()); }

  // Makes the error for a key that is present but wrong, and leaves the throw to the caller. With
  // slope = -5 it reads "[building] slope takes a number 0 or more (...), not -5". The key must be
  // present.
  BadFile bad(std::string_view key, std::string_view takes) const {
    const toml::node& n = *table_.get(key);
    return {place_of(n.source()), heading_ + " " + std::string(key) + " takes " + std::string(takes) + ", not " + shown(n)};
  }
  // The counterpart of `bad` for an absent key: there is no value to show, so it points at the
  // table and says what the key would take.
  BadFile needs(std::string_view key, std::string_view takes) const {
    return {place(), heading_ + " needs " + std::string(key) + ": " + std::string(takes)};
  }

  /// A number within `fits`; integers are numbers too.
  std::optional<double> number(std::string_view key, std::string_view takes,
                               const std::function<bool(double)>& fits) const {
    const toml::node* n = node(key);
    if (!n) return std::nullopt;
    // Both kinds of TOML number end up as a double, so slope = 25 and slope = 25.0 mean the same.
    // A text or a boolean leaves `value` empty and is refused below.
    std::optional<double> value;
    if (auto whole = n->value_exact<int64_t>()) value = static_cast<double>(*whole);
    if (auto real = n->value_exact<double>()) value = *real;
    // TOML allows nan and inf, so finiteness is tested before `fits`; a predicate therefore never
    // has to think of them.
    if (!value || !finite(*value) || !fits(*value)) throw bad(key, takes);
    return value;
  }
  // An empty result means the key is absent, because a wrong value has already thrown inside
  // `number`.
  double required_number(std::string_view key, std::string_view takes, const std::function<bool(double)>& fits) const {
    std::optional<double> value = number(key, takes, fits);
    if (!value) throw needs(key, takes);
    return *value;
  }

  /// A whole number from `least` to `most`.
  std::optional<int> whole(std::string_view key, std::string_view takes, int least, int most) const {
    const toml::node* n = node(key);
    if (!n) return std::nullopt;
    // A real is refused even when it is whole: sag_rods = 1.0 does not pass. The range is compared
    // in 64 bits before the cast, so a huge number is refused and not cut down to an int that
    // fits.
    auto value = n->value_exact<int64_t>();
    if (!value || *value < least || *value > most) throw bad(key, takes);
    return static_cast<int>(*value);
  }

  // An absent key reads as false. A caller that must tell "left out" from "written as false" asks
  // node() as well.
  bool truth(std::string_view key) const {
    const toml::node* n = node(key);
    if (!n) return false;
    auto value = n->value_exact<bool>();
    if (!value) throw bad(key, "true or false");
    return *value;
  }

  /// A text on one line (or, with `lines`, on several), not empty.
  std::optional<std::string> text(std::string_view key, std::string_view takes, bool lines = false) const {
    const toml::node* n = node(key);
    if (!n) return std::nullopt;
    auto value = n->value_exact<std::string>();
    if (!value || value->empty()) throw bad(key, takes);
    // The bytes are taken as unsigned because those of a UTF-8 character beyond ASCII are 0x80 or
    // more; as a signed char they would be negative and count as control characters. A tab is
    // refused too, and with `lines` a line feed passes but a carriage return does not.
    for (unsigned char byte : *value)
      if ((byte < 0x20 && !(lines && byte == '\n')) || byte == 0x7f) throw bad(key, takes);
    return value;
  }
  // `lines` is left at false, so a required text is held to one line.
  std::string required_text(std::string_view key, std::string_view takes) const {
    std::optional<std::string> value = text(key, takes);
    if (!value) throw needs(key, takes);
    return *value;
  }

  /// One of `choices`, as written.
  std::optional<std::string> choice(std::string_view key, std::initializer_list<std::string_view> choices,
                                    std::string_view what) const {
    // With gable and mono this gives "gable or mono (the roof's shape)".
    const std::string takes = listed(choices) + " (" + std::string(what) + ")";
    const toml::node* n = node(key);
    if (!n) return std::nullopt;
    auto value = n->value_exact<std::string>();
    bool chosen = false;
    // The comparison is exact, capitals included. A value that is not a string matches no choice
    // and is refused with the same message as a wrong word.
    for (std::string_view c : choices) chosen = chosen || (value && *value == c);
    if (!chosen) throw bad(key, takes);
    return value;
  }

 private:
  // Borrowed, not copied: the parsed table must outlive the reader.
  const toml::table& table_;
  std::string heading_;
};

// These are the ranges handed to TableReader::number, which has already refused nan and infinity;
// any_number therefore still means a finite one.
auto zero_or_more = [](double v) { return v >= 0; };
auto above_zero = [](double v) { return v > 0; };
auto any_number = [](double) { return true; };

std::string per_m2(LoadUnits units) { return units == LoadUnits::si ? "N/m2" : "kg/m2"; }

// What the keys take, in the words check's options say it in.
constexpr std::string_view takes_slope = "a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10)";
// These texts only tell the user the range; the test is the predicate passed beside them. A change
// to one needs the same change in the other, or the message contradicts the check.
constexpr std::string_view takes_span = "a number from 1 to 12 (the span, m)";
constexpr std::string_view takes_spacing = "a number above 0 (the purlin spacing along the roof, m)";
constexpr std::string_view takes_limit = "a number from 100 to 1000 (the deflection limit L/N)";
// The "none" named here is not known to TableReader::number; purlin_of_table looks for it before
// it asks for a number.
constexpr std::string_view takes_snow_limit =
    "a number from 100 to 1000 (the deflection limit L/N under the snow), or \"none\" (shown for information)";
// The deflection limits check and select --dead take: L/100 at the most lenient.
auto deflection_limit = [](double v) { return v >= 100 && v <= 1000; };
constexpr std::string_view takes_sag_rods = "0, 1 or 2 (the sag rods: none, one at mid-span, two at the thirds)";
constexpr std::string_view takes_lb = "a number above 0, at most the span (the unbraced length of the lower flange, m)";
constexpr std::string_view takes_purlins_per_rod =
    "a whole number from 1 to 1000 (the purlins one rod collects up to its anchorage)";
constexpr std::string_view takes_section =
    "a lip channel C-HxAxCxt (mm), such as C-100x50x20x2.3, or \"lightest\" (the lightest that holds)";
constexpr std::string_view takes_v0 = "a number from 30 to 46 (the base wind speed V0, m/s)";
constexpr std::string_view takes_height =
    "a number above 0, at most 60 (H: the mean of the building's height and its eaves' height, m)";
constexpr std::string_view takes_snow_depth = "a number above 0 (the design snow depth, cm)";
constexpr std::string_view takes_snow_unit = "a number 20 or more (the snow's unit weight, N/m2 per cm of depth)";
constexpr std::string_view takes_roof_length =
    "a number above 0 (Lr: the horizontal length from the roof's top to its lowest edge, m)";
constexpr std::string_view takes_plan = "two numbers above 0 (the plan's sides, m), such as [48, 60]";
constexpr std::string_view takes_date = "a date such as 2026-12-21 (not quoted)";
constexpr std::string_view takes_stress_kgf = "1600 or 1400 (the long-term allowable stress, kg/cm2)";
constexpr std::string_view takes_stress_si =
    "156.9 or 137.3 (the long-term allowable stress, N/mm2), or 1600 or 1400 (kg/cm2)";

// These are functions and not constants because the unit in the message follows the [building]
// units key.
std::string takes_dead(LoadUnits u) { return "a number 0 or more (the dead load on the roof surface, " + per_m2(u) + ")"; }
std::string takes_snow(LoadUnits u) { return "a number 0 or more (the design snow load on the plan, " + per_m2(u) + ")"; }
std::string takes_wind(LoadUnits u) {
  return "a number (the wind pressure normal to the roof, " + per_m2(u) + "; below 0 for suction)";
}

/// The table `name` at the top of the file: one table, or (for `array`) an array of tables.
const toml::node* top(const toml::table& file, std::string_view name, bool required) {
  const toml::node* n = file.get(name);
  if (!n && required)
    throw BadFile{{1, 1}, "the file needs a " + std::string(name == "roof" || name == "purlin" ? "[[" : "[") +
                              std::string(name) + (name == "roof" || name == "purlin" ? "]]" : "]") +
                              " table: its tables are " + listed(the_tables, "and")};
  return n;
}

// Returns null only for a table that is absent and not required, so a caller that passes true may
// dereference the result at once.
const toml::table* one_table(const toml::table& file, std::string_view name, bool required) {
  const toml::node* n = top(file, name, required);
  if (!n) return nullptr;
  // A doubled heading such as [[site]] parses as an array of tables; it is named as such because
  // shown() would call it just "an array".
  if (!n->is_table())
    throw BadFile{place_of(n->source()), "[" + std::string(name) + "] takes one table, not " +
                                             (n->is_array_of_tables() ? "an array of tables" : shown(*n))};
  return n->as_table();
}

std::vector<const toml::table*> tables(const toml::table& file, std::string_view name) {
  const toml::node* n = top(file, name, true);
  // toml++ does not count an empty array as an array of tables, so roof = [] is refused here and
  // the result holds at least one table. roof_of relies on that when it falls back to the first
  // roof.
  if (!n->is_array_of_tables())
    throw BadFile{place_of(n->source()), "[[" + std::string(name) + "]] takes tables each under a [[" +
                                             std::string(name) + "]] heading, not " + shown(*n)};
  // The pointers lead into `file`, which must stay alive and unchanged while they are used. Their
  // order is that of the file.
  std::vector<const toml::table*> out;
  for (const toml::node& entry : *n->as_array()) out.push_back(entry.as_table());
  return out;
}

BuildingProject project_of(const toml::table& table, std::string_view today) {
  TableReader r(table, "[project]", {"name", "site", "designer", "date", "note"});
  BuildingProject p;
  p.name = r.required_text("name", "a text on one line (the project's name)");
  p.site = r.text("site", "a text on one line (the site's address)").value_or("");
  p.designer = r.required_text("designer", "a text on one line (the designer's name)");
  p.note = r.text("note", "a text (a note for the cover)", true).value_or("");
  // The date starts as today's and is replaced when the file gives one.
  p.date = std::string(today);
  if (const toml::node* n = r.node("date")) {
    // A quoted date is a string and a date with a time is another type; both leave `d` null and
    // are refused.
    const toml::date* d = n->is_date() ? &n->as_date()->get() : nullptr;
    if (!d) throw r.bad("date", takes_date);
    // TOML years have four digits, so the text takes 10 characters and its NUL. It has the same
    // form as today_text gives.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(d->year), static_cast<int>(d->month),
                  static_cast<int>(d->day));
    p.date = text;
  }
  return p;
}

BuildingSite site_of(const toml::table* table) {
  // Without a [site] table the site keeps its defaults, with no wind speed and no snow depth.
  BuildingSite s;
  if (!table) return s;
  TableReader r(*table, "[site]", {"v0", "terrain", "snow_depth", "snow_unit", "heavy_snow", "snow_removal"});
  s.v0_m_s = r.number("v0", takes_v0, [](double v) { return v >= 30 && v <= 46; });
  s.terrain = r.choice("terrain", {"I", "II", "III", "IV"}, "the terrain category");
  // v0 and terrain go together: one without the other is refused, so later code may take the
  // presence of v0 as proof of both.
  if (s.v0_m_s && !s.terrain) throw r.needs("terrain", "I, II, III or IV (the terrain category), with v0");
  if (s.terrain && !s.v0_m_s) throw r.needs("v0", std::string(takes_v0) + ", with terrain");
  s.snow_depth_cm = r.number("snow_depth", takes_snow_depth, above_zero);
  s.snow_unit = r.number("snow_unit", takes_snow_unit, [](double v) { return v >= 20; });
  s.heavy_snow = r.truth("heavy_snow");
  s.snow_removal = r.truth("snow_removal");
  // The presence of the key counts, not its value: snow_removal = false without snow_depth is
  // refused as well.
  for (std::string_view key : {"snow_unit", "snow_removal"})
    if (r.node(key) && !s.snow_depth_cm)
      throw BadFile{r.place_of_key(key), "[site] " + std::string(key) + " takes effect with snow_depth: give snow_depth"};
  // Comes after the loop above, so at this point a snow_unit that was given is known to have its
  // snow_depth.
  if (s.snow_depth_cm && s.heavy_snow && !s.snow_unit)
    throw r.needs("snow_unit", "in a heavy-snow area the local authority sets it: " + std::string(takes_snow_unit));
  // A depth of exactly 100 cm already needs heavy_snow = true; 99 does not.
  if (s.snow_depth_cm && *s.snow_depth_cm >= 100 && !s.heavy_snow)
    throw BadFile{r.place_of_key("snow_depth"),
                  "[site] snow_depth " + number_text(*s.snow_depth_cm) +
                      " needs heavy_snow = true: a design depth of 1 m or more makes a heavy-snow area, with its "
                      "long-term snow case and the authority's snow_unit"};
  return s;
}

BuildingShape building_of(const toml::table& table) {
  TableReader r(table, "[building]",
                {"height", "roof", "slope", "roof_length", "closure", "plan", "units", "steel", "stress"});
  BuildingShape b;
  // Read before the other keys because the stress values accepted below depend on it, as do the
  // messages for the loads of the roofs.
  b.units = r.choice("units", {"kgf", "si"}, "kg/m2 and kg/cm2, or N/m2 and N/mm2").value_or("kgf") == "si"
                ? LoadUnits::si
                : LoadUnits::kgf;
  b.height_m = r.number("height", takes_height, [](double v) { return v > 0 && v <= 60; });
  b.roof = r.choice("roof", {"gable", "mono"}, "the roof's shape").value_or("gable");
  b.slope = r.number("slope", takes_slope, zero_or_more).value_or(0);
  b.roof_length_m = r.number("roof_length", takes_roof_length, above_zero);
  b.closure = r.choice("closure", {"closed", "open"}, "an open building has a dominant opening in its walls")
                  .value_or("closed");
  if (const toml::node* n = r.node("plan")) {
    const toml::array* sides = n->as_array();
    // `sides` is null when plan is not an array; the size test then never runs.
    if (!sides || sides->size() != 2) throw r.bad("plan", takes_plan);
    std::array<double, 2> plan{};
    for (std::size_t i = 0; i < 2; ++i) {
      // value<double>() converts, so [48, 60] written in integers gives 48.0 and 60.0; is_number
      // limits that to integers and reals.
      std::optional<double> side = (*sides)[i].value<double>();
      if (!(*sides)[i].is_number() || !side || !finite(*side) || *side <= 0) throw r.bad("plan", takes_plan);
      plan[i] = *side;
    }
    b.plan_m = plan;
  }
  b.steel = r.choice("steel", {"SSC400"}, "the steel of the lip channel");
  const std::string_view takes_stress = b.units == LoadUnits::si ? takes_stress_si : takes_stress_kgf;
  // The comparison is for equality, so 1500 or 156.8 is refused. The N/mm2 figures are accepted
  // only when the units are si, while the kg/cm2 figures pass with either.
  b.stress = r.number("stress", takes_stress, [&](double v) {
    return v == 1600 || v == 1400 || (b.units == LoadUnits::si && (v == 156.9 || v == 137.3));
  });
  // From here on the stress is in kg/cm2, whatever the file used. Of the four accepted values only
  // 156.9 and 137.3 lie below 1000, and they become 1600 and 1400.
  if (b.stress && *b.stress < 1000) b.stress = *b.stress == 156.9 ? 1600 : 1400;
  // Both keys have been checked on their own by now, so a wrong value in one is reported before
  // the clash.
  if (b.steel && b.stress)
    throw BadFile{r.place_of_key("stress"), "[building] takes steel or stress, not both"};
  return b;
}

BuildingRoof roof_of_table(const toml::table& table, LoadUnits units) {
  TableReader r(table, "[[roof]]", {"name", "dead", "snow_guards", "snow", "wind"});
  BuildingRoof roof;
  // Kept so that a later roof with the same name can be refused with the line of this one.
  roof.place = r.place();
  roof.name = r.required_text("name", "a text on one line (the roof's name, which its purlins give as their roof)");
  roof.dead = r.required_number("dead", takes_dead(units), zero_or_more);
  roof.snow_guards = r.truth("snow_guards");
  roof.snow = r.number("snow", takes_snow(units), zero_or_more);
  // A pressure may be negative, for suction, so no range is set.
  roof.wind = r.number("wind", takes_wind(units), any_number);
  return roof;
}

// The key must be present, since the error points at its value.
BadFile needs_rods(const TableReader& r, std::string_view key) {
  return {r.place_of_key(key), "[[purlin]] " + std::string(key) + " takes effect with sag rods: give sag_rods = 1 or 2"};
}

BuildingPurlin purlin_of_table(const toml::table& table) {
  TableReader r(table, "[[purlin]]",
                {"mark", "roof", "zone", "section", "span", "spacing", "sag_rods", "rod", "purlins_per_rod", "lb",
                 "rods_brace_lower_flange", "limit", "snow_limit", "no_self_weight"});
  BuildingPurlin p;
  p.place = r.place();
  p.mark = r.required_text("mark", "a text on one line, such as P1 (the purlin's mark)");
  p.roof = r.required_text("roof", "the name of a [[roof]]");
  p.zone = r.choice("zone", {"general", "edge", "corner", "ridge-end"}, "the purlin's zone of the roof");
  p.section = r.required_text("section", takes_section);
  // The designation is parsed just to check it; the purlin keeps the text. "lightest" is no
  // designation and has to be let through first.
  if (p.section != "lightest") {
    Outcome<LipChannel> section = parse_designation(p.section);
    if (!section) {
      // Takes the usual "takes ..., not ..." message and adds the parser's own reason at its end.
      BadFile bad = r.bad("section", takes_section);
      throw BadFile{bad.place, bad.what + ": " + section.reason()};
    }
  }
  // Has to be read before lb, whose upper bound is this span: with a span of 4.5, lb = 5 is
  // refused.
  p.span_m = r.required_number("span", takes_span, [](double v) { return v >= 1 && v <= 12; });
  p.spacing_m = r.number("spacing", takes_spacing, above_zero).value_or(1);
  p.sag_rods = r.whole("sag_rods", takes_sag_rods, 0, 2).value_or(0);
  p.rod = r.choice("rod", {"M12", "M16"}, "the sag rod checked");
  p.purlins_per_rod = r.whole("purlins_per_rod", takes_purlins_per_rod, 1, 1000);
  p.lb_m = r.number("lb", takes_lb, [&](double v) { return v > 0 && v <= p.span_m; });
  p.rods_brace_lower_flange = r.truth("rods_brace_lower_flange");
  // The presence of both keys is enough: lb together with rods_brace_lower_flange = false is
  // refused too.
  if (p.lb_m && r.node("rods_brace_lower_flange"))
    throw BadFile{r.place_of_key("rods_brace_lower_flange"), "[[purlin]] takes lb or rods_brace_lower_flange, not both"};
  // sag_rods = 0 and no sag_rods at all count the same. Without rods, rod = "M12" is refused, but
  // rods_brace_lower_flange = false passes because it claims nothing of the rods.
  for (std::string_view key : {"rod", "purlins_per_rod", "rods_brace_lower_flange"})
    if (p.sag_rods == 0 && r.node(key) && !(key == "rods_brace_lower_flange" && !p.rods_brace_lower_flange))
      throw needs_rods(r, key);
  // The lightest section is chosen by the whole check, over the same limits as a given one.
  p.limit = r.number("limit", takes_limit, deflection_limit).value_or(200);
  // Three outcomes: "none" sets the flag, a number sets snow_limit, and an absent key goes to the
  // else branch, where `number` returns nothing and both stay unset. Another text reaches `number`
  // too and is refused there.
  if (const toml::node* n = r.node("snow_limit"); n && n->value_exact<std::string>() == "none")
    p.snow_limit_none = true;
  else
    p.snow_limit = r.number("snow_limit", takes_snow_limit, deflection_limit);
  p.no_self_weight = r.truth("no_self_weight");
  return p;
}

/// θ ≤ 15° for a slope N: atan(N/100) ≤ 15°, so N ≤ 100·tan 15° = 26.79.
bool at_most_15_degrees(double slope) { return std::atan(slope / 100) <= 15 * std::acos(-1.0) / 180; }

/// What one part says only together with another.
void check_together(const BuildingFile& f, const toml::table& file) {
  // Needs the parsed file beside the result, because the result does not hold the place of each
  // value. [building] is known to be there, as building_file_of has already required it.
  const toml::table& building = *file.get("building")->as_table();
  const BuildingSite& s = f.site;
  if (s.v0_m_s && !f.building.height_m)
    throw BadFile{place_of(building.source()),
                  "[building] needs height, for the site's wind: " + std::string(takes_height)};
  // Slope 25 is 14.04 degrees and needs roof_length when 15 cm of snow or more is given; slope 27
  // is 15.11 degrees and does not.
  if (s.snow_depth_cm && !s.heavy_snow && *s.snow_depth_cm >= 15 && at_most_15_degrees(f.building.slope) &&
      !f.building.roof_length_m)
    throw BadFile{place_of(building.source()),
                  "[building] needs roof_length: on a slope of 15 degrees or less under 15 cm of snow or more, the "
                  "rain-on-snow increase (up to 1.67) depends on it: " +
                      std::string(takes_roof_length)};
  // A snow load given on a roof counts as snow even without a snow_depth, and so does a load of 0,
  // since only its presence is tested.
  bool any_snow = s.snow_depth_cm.has_value();
  for (const BuildingRoof& roof : f.roofs) any_snow = any_snow || roof.snow.has_value();
  // heavy_snow can be true only if the file wrote it, so the [site] table and the key are there to
  // be dereferenced.
  if (s.heavy_snow && !any_snow)
    throw BadFile{place_of(file.get("site")->as_table()->get("heavy_snow")->source()),
                  "[site] heavy_snow takes effect with snow: give snow_depth, or snow on a [[roof]]"};
  // f.roofs was filled in the order of this array, so index i is the same roof in both. The
  // purlins below are paired the same way; a change that skips or sorts entries would make errors
  // point at the wrong table.
  const auto roof_tables = file.get("roof")->as_array();
  for (std::size_t i = 0; i < f.roofs.size(); ++i) {
    const BuildingRoof& roof = f.roofs[i];
    const toml::table& t = *(*roof_tables)[i].as_table();
    // Looks only at earlier roofs, so the error points at the second use of a name and tells the
    // line of the first. Names must differ because a purlin finds its roof by name alone.
    for (std::size_t j = 0; j < i; ++j)
      if (f.roofs[j].name == roof.name)
        throw BadFile{place_of(t.get("name")->source()),
                      "[[roof]] name takes a name no other [[roof]] has, not " + quoted(roof.name) +
                          " (the [[roof]] at line " + std::to_string(f.roofs[j].place.line) + ")"};
    // snow_guards = false passes without any snow.
    if (roof.snow_guards && !roof.snow && !s.snow_depth_cm)
      throw BadFile{place_of(t.get("snow_guards")->source()),
                    "[[roof]] snow_guards takes effect with snow: give [site] snow_depth, or snow on this roof"};
  }
  const auto purlin_tables = file.get("purlin")->as_array();
  for (std::size_t i = 0; i < f.purlins.size(); ++i) {
    const BuildingPurlin& p = f.purlins[i];
    const toml::table& t = *(*purlin_tables)[i].as_table();
    for (std::size_t j = 0; j < i; ++j)
      if (f.purlins[j].mark == p.mark)
        throw BadFile{place_of(t.get("mark")->source()),
                      "[[purlin]] mark takes a mark no other [[purlin]] has, not " + quoted(p.mark) +
                          " (the [[purlin]] at line " + std::to_string(f.purlins[j].place.line) + ")"};
    // The search runs through all the roofs without stopping, because it also collects their names
    // for the message below.
    const BuildingRoof* roof = nullptr;
    std::string names;
    for (const BuildingRoof& r : f.roofs) {
      if (r.name == p.roof) roof = &r;
      names += (names.empty() ? "" : ", ") + quoted(r.name);
    }
    if (!roof)
      throw BadFile{place_of(t.get("roof")->source()),
                    "[[purlin]] roof takes the name of a [[roof]] (" + names + "), not " + quoted(p.roof)};
    // A roof with its own wind pressure does not use the site's, so its purlins may leave the zone
    // out.
    if (s.v0_m_s && !roof->wind && !p.zone)
      throw BadFile{p.place, "[[purlin]] needs zone, for the site's wind: general, edge, corner or ridge-end "
                             "(the purlin's zone of the roof)"};
  }
}

BuildingFile building_file_of(const toml::table& file, std::string_view today) {
  // A key written above the first heading also lies at the top of the file and is refused here, as
  // an unknown table.
  for (auto&& [key, value] : file) {
    bool known = false;
    for (std::string_view name : {"project", "site", "building", "roof", "purlin"}) known = known || key.str() == name;
    if (!known)
      throw BadFile{place_of(key.source()),
                    "unknown table " + quoted(key.str()) + ": the tables are " + listed(the_tables, "and")};
  }
  BuildingFile f;
  // `required` is true, so the pointer is not null.
  f.project = project_of(*one_table(file, "project", true), today);
  const toml::table* site = one_table(file, "site", false);
  const toml::table& building = *one_table(file, "building", true);
  // The remaining tables are all looked up before any of them is read, so a missing [[purlin]] is
  // reported ahead of a wrong key in [site].
  const std::vector<const toml::table*> roofs = tables(file, "roof");
  const std::vector<const toml::table*> purlins = tables(file, "purlin");
  f.site = site_of(site);
  f.building = building_of(building);
  // The building has to be read first: its units go into the messages for the roof's loads.
  for (const toml::table* t : roofs) f.roofs.push_back(roof_of_table(*t, f.building.units));
  for (const toml::table* t : purlins) f.purlins.push_back(purlin_of_table(*t));
  // Last, since it compares the parts with one another and relies on each having passed its own
  // checks.
  check_together(f, file);
  return f;
}

/// Where `bytes` first fail to be UTF-8: the byte, and its line and column in characters;
/// nothing when they are UTF-8 throughout.
struct NotUtf8 {
  FilePlace at;
  unsigned char byte;
};
// Goes forward one character at a time: a length of 0 means that no UTF-8 character begins here. A
// kana of three bytes moves the column by one, so the place matches what an editor shows.
std::optional<NotUtf8> first_not_utf8(std::string_view bytes) {
  FilePlace at;
  while (!bytes.empty()) {
    const std::size_t length = utf8_length(bytes);
    if (length == 0) return NotUtf8{at, static_cast<unsigned char>(bytes[0])};
    if (bytes[0] == '\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
    bytes.remove_prefix(length);
  }
  return std::nullopt;
}

// The name is made printable here, but `what` is put in as it is, so the caller must pass a text
// without line ends.
std::string line_of(std::string_view name, FilePlace at, std::string_view what) {
  return printable(name) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + std::string(what);
}

}  // namespace

Outcome<BuildingFile> parse_building_file(std::string_view bytes, std::string_view name, std::string_view today) {
  // Comes before the TOML parser, so that a file in another encoding gets a message naming the
  // byte and its place.
  if (std::optional<NotUtf8> bad = first_not_utf8(bytes)) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", bad->byte);
    return Failure{line_of(name, bad->at, "the file is not UTF-8: byte " + std::string(byte) +
                                              " begins no UTF-8 character (a building file is TOML, in UTF-8)")};
  }
  try {
    // The parsed table has to live until building_file_of returns, since the readers and table
    // pointers inside refer to it.
    toml::table file = toml::parse(bytes, std::string(name));
    return building_file_of(file, today);
  } catch (const toml::parse_error& e) {
    // The parser quotes what it saw, which may hold a line end: the message stays one line.
    return Failure{line_of(name, place_of(e.source()), "not a TOML file: " + printable(e.description()))};
  } catch (const BadFile& bad) {
    return Failure{line_of(name, bad.place, bad.what)};
  }
}

Outcome<BuildingFile> read_building_file(const std::string& path, std::string_view today) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string bytes;
  // errno is saved at once, before a later call can change it.
  int why = fd < 0 ? errno : 0;
  char buffer[65536];
  // n starts at 1 just to enter the loop. A read of 0 is the end of the file; an interrupted read
  // sets n back to 1 and is tried again; another error is kept in `why` and ends the loop.
  for (ssize_t n = 1; fd >= 0 && why == 0 && n > 0;) {
    n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    if (n < 0 && errno != EINTR) why = errno;
    if (n < 0 && errno == EINTR) n = 1;
  }
  if (fd >= 0) ::close(fd);
  // Bytes read before an error are dropped, never parsed as if they were the whole file. A
  // directory ends here too: it can be opened for reading, but the read fails.
  if (why != 0) return Failure{printable(path) + ": cannot read: " + std::strerror(why)};
  return parse_building_file(bytes, path, today);
}

// The date in local time, in the form project_of gives a date from the file.
std::string today_text() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// For a file that came through parse_building_file a match exists and is unique, so the fallback
// is not reached. For one built by other means `roofs` must not be empty. The reference is valid
// as long as `file` is.
const BuildingRoof& roof_of(const BuildingFile& file, const BuildingPurlin& purlin) {
  for (const BuildingRoof& roof : file.roofs)
    if (roof.name == purlin.roof) return roof;
  return file.roofs.front();
}

}  // namespace purlin
