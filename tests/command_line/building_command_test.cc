// purlin building end to end: every purlin of a building file is what `check` gives for it, the
// status says which fail, and a bad file is said with its place, nothing written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "building/building_file.h"
#include "building/check_arguments.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/utf8_text.h"

namespace purlin::testing {
namespace {

using Arguments = std::vector<std::string>;

const std::string example = PURLIN_EXAMPLES "/warehouse.toml";

nlohmann::ordered_json building_json(const std::string& path) {
  const ProgramResult result = run_program({.arguments = {"building", path, "--format", "json"}});
  EXPECT_EQ(result.exit_status, 1) << result.err;  // P1 and P2 of the example fail
  return nlohmann::ordered_json::parse(result.out);
}

TEST(BuildingCommand, EveryPurlinIsWhatCheckGivesForIt) {
  Outcome<BuildingFile> file = read_building_file(example, "2026-12-21");
  ASSERT_TRUE(file) << file.reason();
  const nlohmann::ordered_json building = building_json(example);
  ASSERT_EQ(building["purlins"].size(), file->purlins.size());
  for (std::size_t i = 0; i < file->purlins.size(); ++i) {
    const BuildingPurlin& purlin = file->purlins[i];
    nlohmann::ordered_json chosen = building["purlins"][i];
    EXPECT_EQ(chosen["mark"], purlin.mark);
    EXPECT_EQ(chosen["zone"], *purlin.zone);
    Arguments arguments = with({"check"}, check_arguments(*file, purlin));
    // The lightest is checked as check checks the section chosen, which select --dead names first.
    if (purlin.section == "lightest") {
      const ProgramResult selected =
          run_program({.arguments = with({"select"}, with(check_arguments(*file, purlin), {"--format", "json"}))});
      const std::string first = nlohmann::json::parse(selected.out)["sections"][0]["section"];
      EXPECT_EQ(chosen["section"], first);
      arguments.insert(arguments.begin() + 1, {"--section", first});
    } else {
      EXPECT_EQ(chosen["section"], purlin.section);
    }
    const ProgramResult check = run_program({.arguments = with(arguments, {"--format", "json"})});
    chosen.erase("mark");
    chosen.erase("zone");
    EXPECT_EQ(chosen, nlohmann::ordered_json::parse(check.out)) << purlin.mark;
    EXPECT_EQ(building["purlins"][i]["ok"], check.exit_status == 0) << purlin.mark;
  }
  EXPECT_EQ(building["ok"], false);
}

TEST(BuildingCommand, TheConditionsAreTheWindOfEachZoneUsedAndTheSnowOnceForTheRoof) {
  const nlohmann::ordered_json building = building_json(example);
  const nlohmann::ordered_json& wind = building["conditions"]["wind"];
  ASSERT_EQ(wind.size(), 3u);  // general, edge, corner: P4 is general again
  const char* zones[] = {"general", "edge", "corner"};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(wind[i]["zone"], zones[i]);
  ASSERT_EQ(building["conditions"]["snow"].size(), 1u);
  for (const auto& purlin : building["purlins"]) {
    const auto zone = std::find_if(wind.begin(), wind.end(), [&](const auto& w) { return w["zone"] == purlin["zone"]; });
    EXPECT_EQ(purlin["wind"], *zone);
    nlohmann::ordered_json snow = building["conditions"]["snow"][0];
    snow.erase("roof");
    EXPECT_EQ(purlin["snow"], snow);
  }
}

TEST(BuildingCommand, TheTextIsTheSummaryThenEverySheetAndTheStatusSaysWhichFail) {
  const ProgramResult result = run_program({.arguments = {"building", example}});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "purlin: not every purlin holds: P1, P2\n");
  const std::string text = utf8_of(result.out);
  EXPECT_NE(text.find(u8(u8" 検定を満たさない母屋: P1, P2\r\n")), std::string::npos);
  EXPECT_EQ(count_of(text, u8(u8"もや（母屋）の検定計算書")), 4u);
  EXPECT_EQ(count_of(text, "\f"), 5u);  // after the summary and after every sheet
}

struct BadRun {
  const char* what;
  const char8_t* from;
  const char8_t* to;
  const char8_t* message;
};

const BadRun bad_runs[] = {
    {"unknown key", u8"span = 6\n", u8"span = 6\ncolour = 1\n",
     u8"purlin: bad.toml:64:1: unknown key \"colour\" in [[purlin]]: its keys are mark, roof, zone, section, span, "
     u8"spacing, sag_rods, rod, purlins_per_rod, lb, rods_brace_lower_flange, limit, snow_limit and no_self_weight\n"},
    {"zone none of the four", u8"zone = \"edge\"", u8"zone = \"middle\"",
     u8"purlin: bad.toml:42:8: [[purlin]] zone takes general, edge, corner or ridge-end (the purlin's zone of the "
     u8"roof), not \"middle\"\n"},
    {"no roof of that name", u8"roof = \"屋根\"\nzone = \"corner\"", u8"roof = \"壁\"\nzone = \"corner\"",
     u8"purlin: bad.toml:50:8: [[purlin]] roof takes the name of a [[roof]] (\"屋根\"), not \"壁\"\n"},
    {"not TOML", u8"span = 6\n", u8"span = = 6\n",
     u8"purlin: bad.toml:63:8: not a TOML file: Error while parsing value: could not determine value type\n"},
};

class BadBuildingRuns : public ::testing::TestWithParam<BadRun> {};

TEST_P(BadBuildingRuns, SayWhereWithStatus2AndWriteNothing) {
  const BadRun& bad = GetParam();
  std::string text = contents_of(example);
  const std::size_t at = text.find(u8(bad.from));
  ASSERT_NE(at, std::string::npos);
  text.replace(at, u8(bad.from).size(), u8(bad.to));
  TempDir dir;
  dir.write_file("bad.toml", text);
  for (const char* output : {"out.pdf", "out.json", "out.txt"}) {
    const ProgramResult result = run_program(
        {.locale = "C.UTF-8", .working_directory = dir.path(), .arguments = {"building", "bad.toml", "-o", output}});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err, u8(bad.message));
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"bad.toml"});
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BadBuildingRuns, ::testing::ValuesIn(bad_runs),
                         [](const auto& row) {
                           std::string name = row.param.what;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(BuildingCommand, UsageErrorsNameTheOption) {
  const std::pair<Arguments, std::string> cases[] = {
      {{"building"}, "purlin: a building file is required (purlin building FILE.toml)\n"},
      {{"building", example, "--format", "csv"},
       "purlin: option --format takes text, json, xlsx or pdf, not 'csv'\n"},
      {{"building", example, "--format", "json", "-o", "x.pdf"},
       "purlin: option -o: a .pdf file is the typeset document; --format json cannot go into it\n"},
  };
  for (const auto& [arguments, message] : cases) {
    const ProgramResult result = run_program({.arguments = arguments});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), message);
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace purlin::testing
