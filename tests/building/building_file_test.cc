/*
 * Checks how a building file in TOML becomes a BuildingFile, or a refusal that says where the
 * fault stands and what is allowed there. Most tests start from one valid text, the warehouse, or
 * from the least tables a file needs, change a few bytes and hand the result to the parser through
 * parsed(). The accepting tests look at the fields; the refusing ones compare the whole reason, so
 * the wording, line and column of each message listed here are fixed by the tests. The later tests
 * go through read_building_file and the disk, one of them by running this test program again with
 * failing reads.
 */
#include "building/building_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "support/files.h"
#include "support/program_run.h"
#include "building/warehouse_file.h"
#include "support/utf8_text.h"

namespace purlin {
namespace {

using testing::warehouse;

// Fixes the two arguments the tests rely on: the name that starts each reason, which said_where
// also expects, and the date a project without one takes. With a fixed day the default can be
// compared exactly, whatever day the tests run.
Outcome<BuildingFile> parsed(std::string_view text) { return parse_building_file(text, "warehouse.toml", "2026-01-02"); }

// The warehouse sets keys well away from their defaults, so that a key the parser drops shows as a
// difference: P2 has a spacing of 0.9 where the default is 1, and a limit of 300 where it is 200.
TEST(BuildingFile, ReadsEveryTableAndKey) {
  Outcome<BuildingFile> file = parsed(warehouse);
  ASSERT_TRUE(file) << file.reason();
  EXPECT_EQ(file->project.name, testing::u8(u8"倉庫新築工事"));
  EXPECT_EQ(file->project.designer, testing::u8(u8"山田太郎"));
  EXPECT_EQ(file->project.date, "2026-12-21");
  EXPECT_EQ(file->site.v0_m_s, 34);
  EXPECT_EQ(file->site.terrain, "III");
  EXPECT_EQ(file->site.snow_depth_cm, 30);
  // The units tell how the loads are to be taken. A roof's loads stay as typed, the wind of -1500
  // below among them, while a table stress is turned into kg/cm2.
  EXPECT_EQ(file->building.units, LoadUnits::si);
  // The plan is optional, so its presence is asserted before it is dereferenced; likewise the
  // sizes of the roofs and purlins before they are indexed.
  ASSERT_TRUE(file->building.plan_m);
  EXPECT_EQ((*file->building.plan_m)[1], 60);
  ASSERT_EQ(file->roofs.size(), 2u);
  EXPECT_EQ(file->roofs[1].wind, -1500);
  EXPECT_TRUE(file->roofs[1].snow_guards);
  ASSERT_EQ(file->purlins.size(), 3u);
  const BuildingPurlin& p2 = file->purlins[1];
  EXPECT_EQ(p2.section, "lightest");
  EXPECT_EQ(p2.spacing_m, 0.9);
  EXPECT_EQ(p2.sag_rods, 2);
  EXPECT_EQ(p2.rod, "M12");
  EXPECT_EQ(p2.purlins_per_rod, 3);
  EXPECT_TRUE(p2.rods_brace_lower_flange);
  EXPECT_EQ(p2.limit, 300);
  // "none" is kept as a flag of its own, apart from a snow limit that was not given: in that case
  // both snow_limit and snow_limit_none are unset, as the test of the defaults shows.
  EXPECT_TRUE(p2.snow_limit_none);
  EXPECT_TRUE(p2.no_self_weight);
  const BuildingPurlin& p3 = file->purlins[2];
  EXPECT_EQ(p3.zone, std::nullopt);  // its roof types its wind
  EXPECT_EQ(p3.lb_m, 1.5);
  EXPECT_EQ(p3.snow_limit, 150);
  EXPECT_EQ(p3.place.line, 56);
  // Compares addresses, not contents: roof_of must hand back the roof held in the file itself,
  // found by the name the purlin gives, and not a copy of it.
  EXPECT_EQ(&roof_of(*file, p3), &file->roofs[1]);
}

// The least a building file holds.
const char* const least_tables = R"([project]
name = "n"
designer = "d"
[building]
)";
// Goes after least_tables, whose last line is the [building] heading with no keys under it. The
// purlin may leave out its zone because there is no site wind to need one. Keys that belong to the
// top of the file have to go before least_tables, since after a heading TOML would read them as
// that table's.
const char* const least_roof_and_purlin = R"([[roof]]
name = "r"
dead = 30
[[purlin]]
mark = "P1"
roof = "r"
section = "C-100x50x20x2.3"
span = 4
)";

// Units left out mean kgf, so the dead load of 30 in this text is not in N/m2. The date is the one
// parsed() passes in, as the project gives none.
TEST(BuildingFile, TakesTheDefaultsOfCheckAndTodayForTheDate) {
  Outcome<BuildingFile> file = parsed(std::string(least_tables) + least_roof_and_purlin);
  ASSERT_TRUE(file) << file.reason();
  EXPECT_EQ(file->project.date, "2026-01-02");
  EXPECT_EQ(file->building.slope, 0);
  EXPECT_EQ(file->building.roof, "gable");
  EXPECT_EQ(file->building.closure, "closed");
  EXPECT_EQ(file->building.units, LoadUnits::kgf);
  // The whole [site] table is absent here, which is allowed; V0 then stays empty rather than
  // taking a value.
  EXPECT_FALSE(file->site.v0_m_s);
  const BuildingPurlin& p = file->purlins[0];
  EXPECT_EQ(p.spacing_m, 1);
  EXPECT_EQ(p.sag_rods, 0);
  EXPECT_EQ(p.limit, 200);
  EXPECT_FALSE(p.snow_limit || p.snow_limit_none || p.no_self_weight || p.lb_m);
}

// The stress is held in kg/cm2 under both units: 156.9 N/mm2 in an SI file is stored as exactly
// 1600, the table's own value, and not as a converted 1599.9 or so. Code that uses the field need
// not look at the units.
TEST(BuildingFile, TakesATablesStressUnderEitherUnits) {
  std::string kgf = warehouse;
  // The 12 is the length of units = "si", quotes included. Replacing that line also takes the
  // units away, so the file falls back to kgf and 1400 is read as kg/cm2.
  kgf.replace(kgf.find("units = \"si\""), 12, "stress = 1400");
  Outcome<BuildingFile> file = parsed(kgf);
  ASSERT_TRUE(file) << file.reason();
  EXPECT_EQ(file->building.stress, 1400);
  std::string si = warehouse;
  si.replace(si.find("units = \"si\""), 12, "units = \"si\"\nstress = 156.9");
  file = parsed(si);
  ASSERT_TRUE(file) << file.reason();
  EXPECT_EQ(file->building.stress, 1600);
}

// These are the accepted neighbours of refusals in bad_files. Snow of 120 cm passes once
// heavy_snow is true, and rods_brace_lower_flange = false passes without sag rods, where true is
// refused. A rule made stricter by mistake fails here.
TEST(BuildingFile, TakesWhatTheKeysAllowBeyondTheWarehousesValues) {
  const struct {
    const char* what;
    // The first occurrence is the one replaced, so the text must be long enough to hit the
    // intended table. It is char8_t because a u8 literal has that type in C++20; testing::u8 turns
    // it into the std::string the parser takes.
    const char8_t* from;  // replaced in the warehouse by `to`
    const char8_t* to;
    // Looks only at what the edit should have changed, mostly the new value and sometimes a
    // neighbour that must stay, such as the snow_unit of 20 beside the deeper snow.
    std::function<bool(const BuildingFile&)> read;
  } cases[] = {
      {"a note over two lines", u8"note = \"母屋の検討\"", u8"note = \"母屋の\\n検討\"",
       [](const BuildingFile& f) { return f.project.note == testing::u8(u8"母屋の\n検討"); }},
      {"a metre of snow in a heavy-snow area", u8"snow_depth = 30", u8"snow_depth = 120\nheavy_snow = true",
       [](const BuildingFile& f) { return f.site.snow_depth_cm == 120 && f.site.heavy_snow && f.site.snow_unit == 20; }},
      {"the lower table stress in N/mm2", u8"units = \"si\"", u8"units = \"si\"\nstress = 137.3",
       [](const BuildingFile& f) { return f.building.stress == 1400; }},
      {"the steel alone", u8"units = \"si\"", u8"units = \"si\"\nsteel = \"SSC400\"",
       [](const BuildingFile& f) { return f.building.steel == "SSC400" && !f.building.stress; }},
      {"sag rods that do not brace the flange, without rods", u8"lb = 1.5", u8"rods_brace_lower_flange = false",
       [](const BuildingFile& f) { return !f.purlins[2].rods_brace_lower_flange && !f.purlins[2].lb_m; }},
      {"snow guards under a roof's own snow", u8"snow_guards = true", u8"snow_guards = true\nsnow = 300",
       [](const BuildingFile& f) { return f.roofs[1].snow_guards && f.roofs[1].snow == 300; }},
  };
  // An ASSERT leaves the whole test, so the cases after a failing one do not run; `what` in the
  // message tells which case stopped it.
  for (const auto& c : cases) {
    std::string text = warehouse;
    // Converted before the search because replace counts bytes: the six characters of 倉庫新築工事 take
    // 18 bytes in UTF-8.
    const std::string from = testing::u8(c.from);
    const std::size_t at = text.find(from);
    // Without this check, a text no longer in the warehouse would give npos, and replace would
    // throw std::out_of_range instead of naming the case that has gone stale.
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, from.size(), testing::u8(c.to));
    Outcome<BuildingFile> file = parsed(text);
    ASSERT_TRUE(file) << c.what << ": " << file.reason();
    EXPECT_TRUE(c.read(*file)) << c.what;
  }
}

// Snow typed on a roof is enough for heavy_snow to take effect, with neither snow_depth nor
// snow_unit in [site]. With no snow anywhere the same key is refused, as "a heavy-snow area
// without snow" shows.
TEST(BuildingFile, TakesAHeavySnowAreaWithSnowOnARoofAlone) {
  std::string text = "[site]\nheavy_snow = true\n" + std::string(least_tables) + least_roof_and_purlin;
  text.replace(text.find("dead = 30"), 9, "dead = 30\nsnow = 100");
  Outcome<BuildingFile> file = parsed(text);
  ASSERT_TRUE(file) << file.reason();
  EXPECT_TRUE(file->site.heavy_snow);
  EXPECT_EQ(file->roofs[0].snow, 100);
}

// Both values are put on the first line, ahead of any heading, where TOML takes them as keys of
// the whole file. The second text leaves out the [[roof]] table, because TOML does not let one
// name be both a string and an array of tables; the parse would fail before the check meant here.
// The place is the value's: column 8, after the seven characters of "site = ".
TEST(BuildingFile, RefusesAValueWhereATableStands) {
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"site = 3\n" + std::string(least_tables) + least_roof_and_purlin, "warehouse.toml:1:8: [site] takes one table, not 3"},
      {"roof = \"r\"\n" + std::string(least_tables) + R"([[purlin]]
mark = "P1"
roof = "r"
section = "C-100x50x20x2.3"
span = 4
)",
       "warehouse.toml:1:8: [[roof]] takes tables each under a [[roof]] heading, not \"r\""},
  };
  // The whole reason is compared, place included, so a message that names the right table but
  // points to the wrong column fails too.
  for (const auto& c : cases) {
    Outcome<BuildingFile> file = parsed(c.text);
    ASSERT_FALSE(file) << c.text;
    EXPECT_EQ(file.reason(), c.message);
  }
}

// One edit of the warehouse and the complete reason it must give. A row should break a single
// rule: with two faults, the reason would depend on which check comes first.
struct BadFile {
  // Also becomes the name of the row's test, with characters other than letters and digits turned
  // into underscores, so two rows must differ in more than punctuation.
  const char* what;
  const char8_t* from;  // replaced in the warehouse by `to`
  // May be empty, which deletes `from`, and may hold bytes that are not UTF-8, as the row for that
  // fault does.
  const char8_t* to;
  const char8_t* message;
};

const BadFile bad_files[] = {
    {"missing table", u8"[building]\nheight = 10\nroof = \"gable\"\nslope = 3\nroof_length = 25\nclosure = \"closed\"\nplan = [48, 60]\nunits = \"si\"\n", u8"",
     u8"warehouse.toml:1:1: the file needs a [building] table: its tables are [project], [site], [building], [[roof]] and [[purlin]]"},
    {"unknown table", u8"[site]", u8"[sight]",
     u8"warehouse.toml:8:2: unknown table \"sight\": the tables are [project], [site], [building], [[roof]] and [[purlin]]"},
    {"unknown key", u8"span = 4.5", u8"span = 4.5\ncolour = \"red\"",
     u8"warehouse.toml:39:1: unknown key \"colour\" in [[purlin]]: its keys are mark, roof, zone, section, span, spacing, "
     u8"sag_rods, rod, purlins_per_rod, lb, rods_brace_lower_flange, limit, snow_limit and no_self_weight"},
    {"dotted key", u8"span = 4.5", u8"span.m = 4.5",
     u8"warehouse.toml:38:1: [[purlin]] span takes a number from 1 to 12 (the span, m), not a table"},
    {"wrong type", u8"slope = 3", u8"slope = \"3\"",
     u8"warehouse.toml:17:9: [building] slope takes a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10), not \"3\""},
    {"boolean as text", u8"snow_guards = true", u8"snow_guards = \"yes\"",
     u8"warehouse.toml:31:15: [[roof]] snow_guards takes true or false, not \"yes\""},
    {"whole number as a real", u8"sag_rods = 1", u8"sag_rods = 1.0",
     u8"warehouse.toml:39:12: [[purlin]] sag_rods takes 0, 1 or 2 (the sag rods: none, one at mid-span, two at the thirds), not 1.0"},
    {"table as one table", u8"[project]", u8"[[project]]",
     u8"warehouse.toml:1:1: [project] takes one table, not an array of tables"},
    {"array of tables as one", u8"[[roof]]\nname = \"canopy\"", u8"[roof2]\nname = \"canopy\"",
     u8"warehouse.toml:27:2: unknown table \"roof2\": the tables are [project], [site], [building], [[roof]] and [[purlin]]"},
    {"missing key", u8"section = \"C-150x50x20x2.3\"\n", u8"",
     u8"warehouse.toml:33:1: [[purlin]] needs section: a lip channel C-HxAxCxt (mm), such as C-100x50x20x2.3, or "
     u8"\"lightest\" (the lightest that holds)"},
    {"zone none of the four", u8"zone = \"edge\"", u8"zone = \"middle\"",
     u8"warehouse.toml:44:8: [[purlin]] zone takes general, edge, corner or ridge-end (the purlin's zone of the roof), "
     u8"not \"middle\""},
    {"zone needed for the site's wind", u8"zone = \"general\"\n", u8"",
     u8"warehouse.toml:33:1: [[purlin]] needs zone, for the site's wind: general, edge, corner or ridge-end (the "
     u8"purlin's zone of the roof)"},
    {"roof not there", u8"roof = \"canopy\"", u8"roof = \"annex\"",
     u8"warehouse.toml:58:8: [[purlin]] roof takes the name of a [[roof]] (\"main\", \"canopy\"), not \"annex\""},
    {"mark twice", u8"mark = \"P2\"", u8"mark = \"P1\"",
     u8"warehouse.toml:42:8: [[purlin]] mark takes a mark no other [[purlin]] has, not \"P1\" (the [[purlin]] at line 33)"},
    {"roof twice", u8"name = \"canopy\"", u8"name = \"main\"",
     u8"warehouse.toml:28:8: [[roof]] name takes a name no other [[roof]] has, not \"main\" (the [[roof]] at line 23)"},
    {"span out of range", u8"span = 6", u8"span = 15",
     u8"warehouse.toml:46:8: [[purlin]] span takes a number from 1 to 12 (the span, m), not 15"},
    {"v0 out of range", u8"v0 = 34", u8"v0 = 50",
     u8"warehouse.toml:9:6: [site] v0 takes a number from 30 to 46 (the base wind speed V0, m/s), not 50"},
    {"not a number", u8"span = 4.5", u8"span = nan",
     u8"warehouse.toml:38:8: [[purlin]] span takes a number from 1 to 12 (the span, m), not nan"},
    {"dead under the file's units", u8"dead = 300", u8"dead = -1",
     u8"warehouse.toml:25:8: [[roof]] dead takes a number 0 or more (the dead load on the roof surface, N/m2), not -1"},
    {"stress of a table", u8"units = \"si\"", u8"stress = 156.9",
     u8"warehouse.toml:21:10: [building] stress takes 1600 or 1400 (the long-term allowable stress, kg/cm2), not 156.9"},
    {"steel and stress", u8"units = \"si\"", u8"steel = \"SSC400\"\nstress = 1600",
     u8"warehouse.toml:22:10: [building] takes steel or stress, not both"},
    {"plan of one side", u8"plan = [48, 60]", u8"plan = [48]",
     u8"warehouse.toml:20:8: [building] plan takes two numbers above 0 (the plan's sides, m), such as [48, 60], not an array"},
    {"lb beyond the span", u8"lb = 1.5", u8"lb = 3.5",
     u8"warehouse.toml:61:6: [[purlin]] lb takes a number above 0, at most the span (the unbraced length of the lower "
     u8"flange, m), not 3.5"},
    {"rod without rods", u8"lb = 1.5", u8"rod = \"M16\"",
     u8"warehouse.toml:61:7: [[purlin]] rod takes effect with sag rods: give sag_rods = 1 or 2"},
    {"lb and the rods' bracing", u8"no_self_weight = true", u8"no_self_weight = true\nlb = 2",
     u8"warehouse.toml:51:27: [[purlin]] takes lb or rods_brace_lower_flange, not both"},
    {"malformed section", u8"section = \"C-150x50x20x2.3\"", u8"section = \"C-150x50\"",
     u8"warehouse.toml:37:11: [[purlin]] section takes a lip channel C-HxAxCxt (mm), such as C-100x50x20x2.3, or "
     u8"\"lightest\" (the lightest that holds), not \"C-150x50\": 'C-150x50' is no lip channel: it is "
     u8"written C-HxAxCxt, sizes in mm"},
    {"terrain without v0", u8"v0 = 34\n", u8"",
     u8"warehouse.toml:8:1: [site] needs v0: a number from 30 to 46 (the base wind speed V0, m/s), with terrain"},
    {"height for the site's wind", u8"height = 10\n", u8"",
     u8"warehouse.toml:14:1: [building] needs height, for the site's wind: a number above 0, at most 60 (H: the mean "
     u8"of the building's height and its eaves' height, m)"},
    {"a metre of snow outside a heavy-snow area", u8"snow_depth = 30", u8"snow_depth = 120",
     u8"warehouse.toml:11:14: [site] snow_depth 120 needs heavy_snow = true: a design depth of 1 m or more makes a "
     u8"heavy-snow area, with its long-term snow case and the authority's snow_unit"},
    {"rain on snow without the roof's length", u8"roof_length = 25\n", u8"",
     u8"warehouse.toml:14:1: [building] needs roof_length: on a slope of 15 degrees or less under 15 cm of snow or "
     u8"more, the rain-on-snow increase (up to 1.67) depends on it: a number above 0 (Lr: the horizontal length from "
     u8"the roof's top to its lowest edge, m)"},
    // The limits of check and select --dead, the lightest section's as any other's.
    {"limit too lenient", u8"limit = 300", u8"limit = 50",
     u8"warehouse.toml:52:9: [[purlin]] limit takes a number from 100 to 1000 (the deflection limit L/N), not 50"},
    {"empty name", u8"name = \"倉庫新築工事\"", u8"name = \"\"",
     u8"warehouse.toml:2:8: [project] name takes a text on one line (the project's name), not \"\""},
    {"name on two lines", u8"name = \"倉庫新築工事\"", u8"name = \"倉庫\\n新築\"",
     u8"warehouse.toml:2:8: [project] name takes a text on one line (the project's name), not \"倉庫\\n新築\""},
    {"date as text", u8"date = 2026-12-21", u8"date = \"2026-12-21\"",
     u8"warehouse.toml:5:8: [project] date takes a date such as 2026-12-21 (not quoted), not \"2026-12-21\""},
    {"true for a number", u8"slope = 3", u8"slope = true",
     u8"warehouse.toml:17:9: [building] slope takes a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10), "
     u8"not true"},
    {"false for a number", u8"slope = 3", u8"slope = false",
     u8"warehouse.toml:17:9: [building] slope takes a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10), "
     u8"not false"},
    {"a date for a number", u8"slope = 3", u8"slope = 2026-12-21",
     u8"warehouse.toml:17:9: [building] slope takes a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10), "
     u8"not a date"},
    {"a time for a number", u8"slope = 3", u8"slope = 12:30:00",
     u8"warehouse.toml:17:9: [building] slope takes a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10), "
     u8"not a time"},
    {"a date and time for a number", u8"slope = 3", u8"slope = 2026-12-21T12:30:00",
     u8"warehouse.toml:17:9: [building] slope takes a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10), "
     u8"not a date and time"},
    {"sag rods below none", u8"sag_rods = 1", u8"sag_rods = -1",
     u8"warehouse.toml:39:12: [[purlin]] sag_rods takes 0, 1 or 2 (the sag rods: none, one at mid-span, two at the "
     u8"thirds), not -1"},
    {"a rod for more than 1000 purlins", u8"purlins_per_rod = 3", u8"purlins_per_rod = 1001",
     u8"warehouse.toml:50:19: [[purlin]] purlins_per_rod takes a whole number from 1 to 1000 (the purlins one rod collects "
     u8"up to its anchorage), not 1001"},
    {"a name that is a number", u8"name = \"main\"", u8"name = 7",
     u8"warehouse.toml:24:8: [[roof]] name takes a text on one line (the roof's name, which its purlins give as their "
     u8"roof), not 7"},
    {"a tab in the note", u8"note = \"母屋の検討\"", u8"note = \"母屋の\\t検討\"",
     u8"warehouse.toml:6:8: [project] note takes a text (a note for the cover), not \"母屋の\\t検討\""},
    {"a delete in a name", u8"name = \"main\"", u8"name = \"ma\\u007Fin\"",
     u8"warehouse.toml:24:8: [[roof]] name takes a text on one line (the roof's name, which its purlins give as their "
     u8"roof), not \"ma\\x7fin\""},
    {"terrain as a number", u8"terrain = \"III\"", u8"terrain = 3",
     u8"warehouse.toml:10:11: [site] terrain takes I, II, III or IV (the terrain category), not 3"},
    {"limit too strict", u8"limit = 300", u8"limit = 1001",
     u8"warehouse.toml:52:9: [[purlin]] limit takes a number from 100 to 1000 (the deflection limit L/N), not 1001"},
    {"v0 without terrain", u8"terrain = \"III\"\n", u8"",
     u8"warehouse.toml:8:1: [site] needs terrain: I, II, III or IV (the terrain category), with v0"},
    {"snow_unit without snow_depth", u8"snow_depth = 30\n", u8"",
     u8"warehouse.toml:11:13: [site] snow_unit takes effect with snow_depth: give snow_depth"},
    {"snow_removal without snow_depth", u8"snow_depth = 30\nsnow_unit = 20", u8"snow_removal = true",
     u8"warehouse.toml:11:16: [site] snow_removal takes effect with snow_depth: give snow_depth"},
    {"a heavy-snow area without its snow_unit", u8"snow_unit = 20", u8"heavy_snow = true",
     u8"warehouse.toml:8:1: [site] needs snow_unit: in a heavy-snow area the local authority sets it: a number 20 or "
     u8"more (the snow's unit weight, N/m2 per cm of depth)"},
    {"a heavy-snow area without snow", u8"snow_depth = 30\nsnow_unit = 20", u8"heavy_snow = true",
     u8"warehouse.toml:11:14: [site] heavy_snow takes effect with snow: give snow_depth, or snow on a [[roof]]"},
    {"snow guards without snow", u8"snow_depth = 30\nsnow_unit = 20\n", u8"",
     u8"warehouse.toml:29:15: [[roof]] snow_guards takes effect with snow: give [site] snow_depth, or snow on this "
     u8"roof"},
    {"height above 60", u8"height = 10", u8"height = 61",
     u8"warehouse.toml:15:10: [building] height takes a number above 0, at most 60 (H: the mean of the building's height "
     u8"and its eaves' height, m), not 61"},
    {"plan as one number", u8"plan = [48, 60]", u8"plan = 48",
     u8"warehouse.toml:20:8: [building] plan takes two numbers above 0 (the plan's sides, m), such as [48, 60], not "
     u8"48"},
    {"plan's side as text", u8"plan = [48, 60]", u8"plan = [\"48\", 60]",
     u8"warehouse.toml:20:8: [building] plan takes two numbers above 0 (the plan's sides, m), such as [48, 60], not "
     u8"an array"},
    {"plan's side not finite", u8"plan = [48, 60]", u8"plan = [48, inf]",
     u8"warehouse.toml:20:8: [building] plan takes two numbers above 0 (the plan's sides, m), such as [48, 60], not "
     u8"an array"},
    {"plan's side of 0", u8"plan = [48, 60]", u8"plan = [0, 60]",
     u8"warehouse.toml:20:8: [building] plan takes two numbers above 0 (the plan's sides, m), such as [48, 60], not "
     u8"an array"},
    {"stress none of the four", u8"units = \"si\"", u8"units = \"si\"\nstress = 150",
     u8"warehouse.toml:22:10: [building] stress takes 156.9 or 137.3 (the long-term allowable stress, N/mm2), or 1600 "
     u8"or 1400 (kg/cm2), not 150"},
    {"span below 1", u8"span = 6", u8"span = 0.5",
     u8"warehouse.toml:46:8: [[purlin]] span takes a number from 1 to 12 (the span, m), not 0.5"},
    {"lb of 0", u8"lb = 1.5", u8"lb = 0",
     u8"warehouse.toml:61:6: [[purlin]] lb takes a number above 0, at most the span (the unbraced length of the lower "
     u8"flange, m), not 0"},
    {"purlins per rod without rods", u8"lb = 1.5", u8"purlins_per_rod = 2",
     u8"warehouse.toml:61:19: [[purlin]] purlins_per_rod takes effect with sag rods: give sag_rods = 1 or 2"},
    {"rods bracing the flange without rods", u8"lb = 1.5", u8"rods_brace_lower_flange = true",
     u8"warehouse.toml:61:27: [[purlin]] rods_brace_lower_flange takes effect with sag rods: give sag_rods = 1 or 2"},
    {"snow_limit as a word", u8"snow_limit = 150", u8"snow_limit = \"nil\"",
     u8"warehouse.toml:62:14: [[purlin]] snow_limit takes a number from 100 to 1000 (the deflection limit L/N under "
     u8"the snow), or \"none\" (shown for information), not \"nil\""},
    {"not TOML", u8"span = 4.5", u8"span = 4,5",
     u8"warehouse.toml:38:9: not a TOML file: Error while parsing key-value pair: expected a comment or whitespace, "
     u8"saw ','"},
    {"not TOML, quoting a line end", u8"snow_guards = true", u8"snow_guards = tru",
     u8"warehouse.toml:31:18: not a TOML file: Error while parsing boolean: expected 'true', saw 'tru\\n'"},
    {"not UTF-8", u8"山田太郎", u8"\x8eR\x93\x63",
     u8"warehouse.toml:4:13: the file is not UTF-8: byte 0x8E begins no UTF-8 character (a building file is TOML, in "
     u8"UTF-8)"},
};

// Makes each row a test of its own, so one failing row does not keep the others from running, and
// a single row can be picked with a filter.
class BadBuildingFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadBuildingFiles, SayWhereAndWhatIsAllowed) {
  const BadFile& bad = GetParam();
  std::string text = warehouse;
  const std::string from = testing::u8(bad.from);
  const std::size_t at = text.find(from);
  // A row whose text has left the warehouse fails here, by its text, rather than passing or
  // throwing for the wrong reason.
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), testing::u8(bad.to));
  Outcome<BuildingFile> file = parsed(text);
  ASSERT_FALSE(file);
  EXPECT_EQ(file.reason(), testing::u8(bad.message));
}

// GoogleTest takes only letters, digits and underscores in these names and requires them to be
// unique: "v0 out of range" runs as
// Table/BadBuildingFiles.SayWhereAndWhatIsAllowed/v0_out_of_range.
INSTANTIATE_TEST_SUITE_P(Table, BadBuildingFiles, ::testing::ValuesIn(bad_files),
                         [](const ::testing::TestParamInfo<BadFile>& row) {
                           std::string name;
                           // The cast keeps isalnum defined, since it takes an int in the range of
                           // unsigned char and a plain char may be negative.
                           for (char c : std::string_view(row.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// "warehouse.toml:LINE:COLUMN: reason", the reason on the one line.
bool said_where(std::string_view reason) {
  // The colon is part of the prefix, so the scan starts right at the line number, at index 15.
  constexpr std::string_view file = "warehouse.toml:";
  if (!reason.starts_with(file)) return false;
  std::size_t at = file.size();
  // Two rounds, the line and then the column, each needing at least one digit and a closing colon.
  // In "warehouse.toml:38:9: not a TOML file" the first reads 38 and steps over the colon at 17,
  // the second reads 9 and steps over the one at 19, which leaves `at` on the space at 20.
  for (int number = 0; number < 2; ++number) {
    const std::size_t digits = at;
    while (at < reason.size() && std::isdigit(static_cast<unsigned char>(reason[at]))) ++at;
    // The end is tested before reason[at] is read, so a reason that stops after its digits is
    // turned down without reading past it.
    if (at == digits || at == reason.size() || reason[at] != ':') return false;
    ++at;
  }
  // `at` is at most the size here, as a colon was just stepped over, so substr cannot throw. The
  // size test asks for something after the space: a bare place is not a reason.
  return reason.substr(at).starts_with(" ") && reason.size() > at + 1 &&
         reason.find('\n') == std::string_view::npos;
}

// Damages the warehouse at each byte in turn, from the empty text at 0 on. Either result will do,
// because some damage leaves a valid file: height = 10 without its last digit is still a height.
// What must not happen is a crash, or a refusal without its line and column. Cuts inside a
// Japanese character also bring texts that are not UTF-8 to the parser.
TEST(BuildingFile, EveryFileCutShortOrWithAByteLostIsReadOrRefusedWithItsPlace) {
  for (std::size_t at = 0; at < warehouse.size(); ++at) {
    for (const std::string& text : {warehouse.substr(0, at), warehouse.substr(0, at) + warehouse.substr(at + 1)}) {
      Outcome<BuildingFile> file = parsed(text);
      if (!file) {
        EXPECT_TRUE(said_where(file.reason())) << at << ": " << file.reason();
      }
    }
  }
}

// A file that cannot be read has no line or column to point to, so the reason holds the path as
// given and the system's text for the error. The missing file and the folder are two different
// errors, and the reason must keep them apart.
TEST(BuildingFile, ReadsAFileAndSaysWhenItCannot) {
  const std::string folder = ::testing::TempDir();
  const std::string path = folder + "/warehouse.toml";
  testing::write_contents(path, warehouse);
  Outcome<BuildingFile> file = read_building_file(path, "2026-01-02");
  ASSERT_TRUE(file) << file.reason();
  EXPECT_EQ(file->purlins.size(), 3u);
  file = read_building_file(folder + "/none.toml", "2026-01-02");
  ASSERT_FALSE(file);
  EXPECT_EQ(file.reason(), folder + "/none.toml: cannot read: No such file or directory");
  // A path that exists but is a folder: the reason must say so, and not pass it off as an empty or
  // malformed file.
  file = read_building_file(folder, "2026-01-02");
  ASSERT_FALSE(file);
  EXPECT_EQ(file.reason(), folder + ": cannot read: Is a directory");
}

// Run by the next test in a process of its own, whose reads fail on cue: what the file read
// from PURLIN_TEST_BUILDING gave.
TEST(BuildingFile, DISABLED_ReadWithFailingCalls) {
  // The DISABLED_ prefix keeps this out of ordinary runs, where the variable is not set and getenv
  // would return null.
  Outcome<BuildingFile> file = read_building_file(std::getenv("PURLIN_TEST_BUILDING"), "2026-01-02");
  // Asserts nothing: a failed read is printed like a good one, and the test that started the
  // process judges the line.
  std::printf("%s\n", file ? ("purlins: " + std::to_string(file->purlins.size())).c_str() : file.reason().c_str());
}

// An interrupted read (EINTR) is no failure and must be tried again until the whole file is in,
// hence all three purlins; a real error (EIO) must end in a reason, not in a file cut short.
TEST(BuildingFile, ReadsOnAfterAnInterruptedReadAndSaysAFailedOne) {
  testing::TempDir dir;
  dir.write_file("warehouse.toml", warehouse);
  const struct {
    const char* failing_read;
    // A std::string, since one of the lines holds the path of the temporary folder. Its line end
    // is part of the comparison, so text after the expected words fails.
    std::string said;
  } cases[] = {
      {"read@warehouse.toml:1:EINTR", "purlins: 3\n"},
      {"read@warehouse.toml:1:EIO", dir.file("warehouse.toml") + ": cannot read: Input/output error\n"},
  };
  // readlink writes no terminating NUL. The array starts as zeros and one byte is held back from
  // the call, so the path ends properly even if it fills the rest.
  char self[4096] = "";
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  for (const auto& c : cases) {
    // Starts this same test program again, narrowed to the one disabled test, so that the failing
    // reads touch the child process only. The filter alone would not run it: disabled tests need
    // their own flag as well.
    testing::ProgramResult result = testing::run_program(
        {.environment = {{"PURLIN_TEST_BUILDING", dir.file("warehouse.toml")}},
         .program = self,
         .arguments = {"--gtest_filter=BuildingFile.DISABLED_ReadWithFailingCalls", "--gtest_also_run_disabled_tests",
                       "--gtest_brief=1"},
         .failing_calls = c.failing_read});
    // The child exits with 0 for both cases, as its test asserts nothing; another status means it
    // did not get through, and its standard error is shown.
    EXPECT_EQ(result.exit_status, 0) << c.failing_read << ": " << result.err;
    // The line end put in front makes the match begin at the start of a line, so the words cannot
    // be found in the middle of another message.
    EXPECT_NE(result.out.find("\n" + c.said), std::string::npos) << c.failing_read << ": " << result.out;
  }
}

// Keeps the example file readable as the format changes. It is a separate file from the warehouse
// text above, with four purlins instead of three. PURLIN_EXAMPLES has to be a string literal, as
// it is joined to the file name at compile time.
TEST(BuildingFile, TheExampleFileIsOne) {
  Outcome<BuildingFile> file = read_building_file(PURLIN_EXAMPLES "/warehouse.toml", "2026-01-02");
  ASSERT_TRUE(file) << file.reason();
  // Must be an ASSERT, since the lines after it index four purlins.
  ASSERT_EQ(file->purlins.size(), 4u);
  const char* zones[] = {"general", "edge", "corner", "general"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(file->purlins[i].zone, zones[i]);
  EXPECT_EQ(file->purlins[3].section, "lightest");
}

// Checks the shape only, as the value changes with the clock: ten characters with dashes at 4 and
// 7, as in 2026-01-02, the form parsed() passes for the default date.
TEST(BuildingFile, TodayIsADate) {
  const std::string today = today_text();
  ASSERT_EQ(today.size(), 10u);
  EXPECT_EQ(today[4], '-');
  EXPECT_EQ(today[7], '-');
}

}  // namespace
}  // namespace purlin
