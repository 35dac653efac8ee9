/*
 * Turns a building file and its check inputs into checked purlins, then renders the results as
 * JSON or as code page 932 text. check_building pairs inputs with the file's purlins by index,
 * fills in the site's loads from lists in the results' conditions that double as a cache, and then
 * checks each purlin. Both renderers need its finished results: JSON keeps the file's texts in
 * UTF-8, while the text output converts marks and project texts as it writes them. The results
 * point into the file, so it must outlive them unchanged.
 */
#include "building_results/building_results.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "check/check_json.h"
#include "check/check_sheet.h"
#include "check/check_units.h"
#include "check/site_loads_json.h"
#include "codepage/cp932.h"
#include "record/json_number.h"
#include "record/collected_output.h"
#include "record/text_unit.h"

namespace purlin {
namespace {

// A purlin without a zone gives an empty text, which padding turns into a blank column.
std::string zone_of(const CheckedPurlin& p) { return p.purlin->zone.value_or(""); }

/// The wind of the input's zone, worked the first time a purlin of that zone asks for it.
const WindOnRoofing& worked_wind(BuildingConditions& conditions, const CheckInput& input) {
  const WindSite& site = *input.loads.wind_site;
  // The zone alone is the key, so the slope and the rest of the wind site must agree among inputs
  // of one zone.
  for (const WorkedWind& w : conditions.winds)
    if (w.site.zone == site.zone) return w.wind;
  // The reference holds only until a later call adds an entry, which may move the vector's
  // storage; use it at once.
  return conditions.winds.emplace_back(WorkedWind{site, wind_on_roofing(site, roof_angle_deg(input.slope))}).wind;
}

/// The snow of the purlin's roof, worked the first time a purlin on that roof asks for it.
const SnowFromDepth& worked_snow(BuildingConditions& conditions, const std::string& roof, const CheckInput& input) {
  // Keyed by roof name, since the snow guards, and with them μb, can differ from roof to roof
  // under the same site.
  for (const WorkedSnow& s : conditions.snows)
    if (s.roof == roof) return s.snow;
  const RoofLoads& loads = input.loads;
  const double mu_b = roof_shape_factor(input.slope, loads.snow_guards);
  const SnowFromDepth snow = snow_from_depth(*loads.snow_site, loads.heavy_snow, roof_angle_deg(input.slope), mu_b);
  return conditions.snows.emplace_back(WorkedSnow{roof, mu_b, snow}).snow;
}

// An absent value becomes null, so its key stays in the object.
nlohmann::ordered_json optional_json(const std::optional<double>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}
nlohmann::ordered_json optional_json(const std::optional<std::string>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

nlohmann::ordered_json project_json(const BuildingProject& p) {
  return {{"name", p.name}, {"site", p.site}, {"designer", p.designer}, {"date", p.date}, {"note", p.note}};
}

nlohmann::ordered_json site_json(const BuildingSite& s) {
  return {{"v0", optional_json(s.v0_m_s)},
          {"terrain", optional_json(s.terrain)},
          {"snow_depth", optional_json(s.snow_depth_cm)},
          {"snow_unit", optional_json(s.snow_unit)},
          {"heavy_snow", s.heavy_snow},
          {"snow_removal", s.snow_removal}};
}

nlohmann::ordered_json building_shape_json(const BuildingFile& file) {
  const BuildingShape& b = file.building;
  nlohmann::ordered_json roofs = nlohmann::ordered_json::array();
  for (const BuildingRoof& r : file.roofs)
    roofs.push_back({{"name", r.name},
                     {"dead", r.dead},
                     {"snow_guards", r.snow_guards},
                     {"snow", optional_json(r.snow)},
                     {"wind", optional_json(r.wind)}});
  // The plan's two bare numbers make a JSON array, whereas the pairs that begin with a string make
  // an object.
  return {{"height", optional_json(b.height_m)},
          {"roof", b.roof},
          {"slope", b.slope},
          {"roof_length", optional_json(b.roof_length_m)},
          {"closure", b.closure},
          {"plan", b.plan_m ? nlohmann::ordered_json{(*b.plan_m)[0], (*b.plan_m)[1]} : nlohmann::ordered_json()},
          {"units", b.units == LoadUnits::si ? "si" : "kgf"},
          {"steel", optional_json(b.steel)},
          {"stress", optional_json(b.stress)},
          {"roofs", std::move(roofs)}};
}

nlohmann::ordered_json conditions_json(const BuildingFile& file, const BuildingConditions& c) {
  const CheckUnits u{file.building.units};
  nlohmann::ordered_json winds = nlohmann::ordered_json::array();
  for (const WorkedWind& w : c.winds) winds.push_back(wind_json(w.site, w.wind, u));
  nlohmann::ordered_json snows = nlohmann::ordered_json::array();
  for (const WorkedSnow& s : c.snows) {
    // The roof goes in first because ordered_json keeps insertion order; update then appends the
    // snow's own fields.
    nlohmann::ordered_json snow{{"roof", s.roof}};
    snow.update(snow_json(s.snow, s.mu_b, u));
    snows.push_back(std::move(snow));
  }
  return {{"wind", std::move(winds)}, {"snow", std::move(snows)}};
}

/// The purlin's mark and zone, then its check exactly as `check --format json` gives it.
nlohmann::ordered_json purlin_json(const CheckedPurlin& p) {
  nlohmann::ordered_json purlin{{"mark", p.purlin->mark}, {"zone", optional_json(p.purlin->zone)}};
  // Parsing the finished check text reuses its fields and their order, which the loop appends
  // after mark and zone.
  const nlohmann::ordered_json check = nlohmann::ordered_json::parse(check_json(p.input, p.result));
  for (auto field = check.begin(); field != check.end(); ++field) purlin[field.key()] = *field;
  return purlin;
}

// Rounds for display only: 1.0004 with 3 decimals gives "1.000". Text beyond 63 characters is cut
// to fit the buffer.
std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Width counts bytes, which match columns in code page 932, where a double-byte character fills
// two. "P1" to width 6 gains four spaces; a longer text is kept whole and shifts the columns after
// it.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

/// A UTF-8 text of the file as the records write it.
std::string cp932_of(const std::string& utf8) {
  Cp932Encoder encoder;
  // Room for the worst case: a code page 932 character takes at most two bytes and a UTF-8 one at
  // least one. The resize then drops the unused tail.
  std::string out(2 * utf8.size(), '\0');
  out.resize(encoder.convert(utf8, out.data()));
  return out;
}

/// The summary's line of one purlin: mark, zone, section, span, spacing, rods, the governing
/// case, the largest ratio, the deflection's ratio and OK or NG (NG marked with *).
std::string summary_line(const CheckedPurlin& p) {
  const CheckResult& r = p.result;
  // The mark is converted before padding so that its width is counted in output bytes. The verdict
  // comes from r.ok, not from the rounded ratios printed beside it.
  return padded(cp932_of(p.purlin->mark), 6) + padded(zone_of(p), 10) + padded(p.input.designation, 18) +
         padded(fixed(p.input.span_m, 2), 7) + padded(fixed(p.input.spacing_m, 2), 7) +
         padded(std::to_string(p.input.bracing.sag_rods), 4) + padded(r.governing_case, 12) +
         padded(fixed(r.max_ratio, 3), 8) + padded(fixed(r.max_deflection_ratio, 3), 8) + (r.ok ? "OK" : "NG *");
}

}  // namespace

// Needs no more inputs than the file has purlins, in the same order. With no inputs, ok stays
// true.
BuildingResults check_building(const BuildingFile& file, std::vector<CheckInput> inputs) {
  BuildingResults results;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const BuildingPurlin& purlin = file.purlins[i];
    CheckInput& input = inputs[i];
    // Only an input with a wind site takes the shared wind; the same holds for snow below. Both
    // must be set before check_purlin reads the input.
    if (input.loads.wind_site) input.loads.wind_worked = worked_wind(results.conditions, input);
    if (input.loads.snow_site) input.loads.snow_worked = worked_snow(results.conditions, purlin.roof, input);
    CheckResult result = check_purlin(input);
    // One failure keeps ok false for the whole building, but the loop goes on so that every purlin
    // has a result.
    results.ok = results.ok && result.ok;
    // The input is moved only now, after the check has used it.
    results.purlins.push_back({&purlin, std::move(input), std::move(result)});
  }
  return results;
}

std::string building_json(const BuildingFile& file, const BuildingResults& results) {
  nlohmann::ordered_json purlins = nlohmann::ordered_json::array();
  for (const CheckedPurlin& p : results.purlins) purlins.push_back(purlin_json(p));
  nlohmann::ordered_json document{{"project", project_json(file.project)},
                                        {"site", site_json(file.site)},
                                        {"building", building_shape_json(file)},
                                        {"conditions", conditions_json(file, results.conditions)},
                                        {"purlins", std::move(purlins)},
                                        {"ok", results.ok}};
  // Rounding works on the whole assembled document, so it must come before dump turns the numbers
  // into text.
  round_computed_numbers(document);
  return document.dump(2) + "\n";
}

std::string failing_marks(const BuildingResults& results) {
  std::string marks;
  // The separator precedes each mark but the first: with P2 and P3 failing, "P2" grows to "P2,
  // P3".
  for (const CheckedPurlin& p : results.purlins)
    if (!p.result.ok) marks += (marks.empty() ? "" : ", ") + p.purlin->mark;
  return marks;
}

std::string building_text(const BuildingFile& file, const BuildingResults& results) {
  const BuildingProject& project = file.project;
  CollectedOutput text;
  TextUnit unit(&text, "PRN");
  const std::string lines[] = {"", "母屋の構造計算書", "", "工事名  " + cp932_of(project.name),
                               "建設地  " + cp932_of(project.site), "設計者  " + cp932_of(project.designer),
                               "日付    " + cp932_of(project.date), "", "一覧",
                               "記号  区分      断面              スパン 間隔   ロッド 決定ケース  最大比  たわみ比 判定"};
  for (const std::string& line : lines) unit.write_text(' ', " " + line);
  for (const CheckedPurlin& p : results.purlins) unit.write_text(' ', " " + summary_line(p));
  // Still UTF-8 here, and converted where it is printed; empty selects the sentence that all
  // purlins pass.
  const std::string failing = failing_marks(results);
  unit.write_text(' ', "");
  unit.write_text(' ', failing.empty() ? std::string(" 全ての母屋が検定を満たす。")
                                       : " 検定を満たさない母屋: " + cp932_of(failing));
  // Each sheet from a new page: the first after the summary, the others after the page feed
  // their sheet before ends with.
  bool first = true;
  for (const CheckedPurlin& p : results.purlins) {
    unit.write_text(first ? '1' : ' ', " 記号 " + cp932_of(p.purlin->mark) + "  区分 " + zone_of(p));
    // The sheet goes straight to the output, past the unit, so the heading's line has to be ended
    // first.
    unit.finish_line();
    text.write(check_sheet(p.input, p.result));
    first = false;
  }
  // With no purlins the loop ends no line, so this closes the summary's last one before the text
  // is taken.
  unit.finish_line();
  return text.take();
}

}  // namespace purlin
