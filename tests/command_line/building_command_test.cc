// purlin building end to end: every purlin of a building file is what `check` gives for it, the
// status says which fail, and a bad file is said with its place, nothing written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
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

// Pasted together from string literals, so PURLIN_EXAMPLES has to be defined as one by the build.
// The tests below quote what this file holds: P1 and P2 fail, P4 asks for the lightest section,
// three zones are used, and some keys stand at fixed lines and columns. An edit to the example
// therefore means going through the literals here.
const std::string example = PURLIN_EXAMPLES "/warehouse.toml";

// Status 1 is what a finished run gives here, since two purlins fail; a run that wrote no JSON
// would make parse throw and end the calling test. The ordered type keeps the members in the order
// written, which the comparison of whole objects below relies on.
nlohmann::ordered_json building_json(const std::string& path) {
  const ProgramResult result = run_program({.arguments = {"building", path, "--format", "json"}});
  EXPECT_EQ(result.exit_status, 1) << result.err;  // P1 and P2 of the example fail
  return nlohmann::ordered_json::parse(result.out);
}

TEST(BuildingCommand, EveryPurlinIsWhatCheckGivesForIt) {
  Outcome<BuildingFile> file = read_building_file(example, "2026-12-21");
  ASSERT_TRUE(file) << file.reason();
  const nlohmann::ordered_json building = building_json(example);
  // Fatal, because the loop uses one index for both lists.
  ASSERT_EQ(building["purlins"].size(), file->purlins.size());
  for (std::size_t i = 0; i < file->purlins.size(); ++i) {
    const BuildingPurlin& purlin = file->purlins[i];
    // A copy, because members are erased from it before the comparison, while building is still
    // read whole for the ok member.
    nlohmann::ordered_json chosen = building["purlins"][i];
    EXPECT_EQ(chosen["mark"], purlin.mark);
    // The zone is dereferenced without a test, so each purlin of the example has to have one.
    EXPECT_EQ(chosen["zone"], *purlin.zone);
    Arguments arguments = with({"check"}, check_arguments(*file, purlin));
    // The lightest is checked as check checks the section chosen, which select --dead names first.
    if (purlin.section == "lightest") {
      // Select gets the same roof arguments as check, so the first section it lists is the one the
      // building run should have chosen. Had no section held, the null found at index 0 would not
      // convert to a string and the test would end with an exception.
      const ProgramResult selected =
          run_program({.arguments = with({"select"}, with(check_arguments(*file, purlin), {"--format", "json"}))});
      const std::string first = nlohmann::json::parse(selected.out)["sections"][0]["section"];
      EXPECT_EQ(chosen["section"], first);
      // Goes in right after the command word, giving check --section C-... and then the roof. It
      // relies on "check" being element 0 of the list.
      arguments.insert(arguments.begin() + 1, {"--section", first});
    } else {
      EXPECT_EQ(chosen["section"], purlin.section);
    }
    const ProgramResult check = run_program({.arguments = with(arguments, {"--format", "json"})});
    // The mark and the zone are what a building's entry has beyond the output of check; with both
    // gone, the rest has to match whole, figures and order of members alike.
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
  // Fatal, since reading past the end of a const JSON array is undefined, and the loops below
  // index or search this one.
  ASSERT_EQ(wind.size(), 3u);  // general, edge, corner: P4 is general again
  const char* zones[] = {"general", "edge", "corner"};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(wind[i]["zone"], zones[i]);
  ASSERT_EQ(building["conditions"]["snow"].size(), 1u);
  for (const auto& purlin : building["purlins"]) {
    // Looked up by zone name, not by position: there are four purlins and three wind entries, so
    // P4 finds the same general entry as another purlin.
    const auto zone = std::find_if(wind.begin(), wind.end(), [&](const auto& w) { return w["zone"] == purlin["zone"]; });
    EXPECT_EQ(purlin["wind"], *zone);
    // A fresh copy for each purlin, as the roof's name is taken out: the conditions say which roof
    // the snow belongs to, the purlin's own snow does not.
    nlohmann::ordered_json snow = building["conditions"]["snow"][0];
    snow.erase("roof");
    EXPECT_EQ(purlin["snow"], snow);
  }
}

TEST(BuildingCommand, TheTextIsTheSummaryThenEverySheetAndTheStatusSaysWhichFail) {
  const ProgramResult result = run_program({.arguments = {"building", example}});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "purlin: not every purlin holds: P1, P2\n");
  // Through a pipe the text comes in Shift-JIS, so it is converted before UTF-8 literals are
  // looked for in it.
  const std::string text = utf8_of(result.out);
  EXPECT_NE(text.find(u8(u8" 検定を満たさない母屋: P1, P2\n")), std::string::npos);
  EXPECT_EQ(count_of(text, u8(u8"もや（母屋）の検定計算書")), 4u);
  // Four feeds for four sheets means that one also parts the summary from the first sheet; feeds
  // only between the sheets would be three.
  EXPECT_EQ(count_of(text, "\f"), 4u);  // before every sheet
}

#if defined(PURLIN_PDFTOTEXT) && defined(PURLIN_PDFINFO)
/// The text of page `page` of the PDF at `path`.
std::string page_text(const std::string& path, int page) {
  // The same number as first and last page limits pdftotext to that page, and the final "-" sends
  // the text to standard output. The path goes into the command unquoted, so it must hold no
  // blanks.
  const std::string n = std::to_string(page);
  return output_of(std::string(PURLIN_PDFTOTEXT) + " -f " + n + " -l " + n + " " + path + " -");
}

TEST(BuildingCommand, TheDocumentHasItsContentsTitleBlocksAndAPartAPurlin) {
  TempDir dir;
  const ProgramResult result = run_program({.arguments = {"building", example, "-o", dir.file("w.pdf")}});
  // The document is written in full even though purlins fail: status 1 is the verdict, not a
  // failure to write.
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "");
  const std::string info = output_of(std::string(PURLIN_PDFINFO) + " " + dir.file("w.pdf"));
  EXPECT_NE(info.find(u8(u8"○○倉庫新築工事 母屋の構造計算書")), std::string::npos) << info;
  EXPECT_NE(info.find(u8(u8"山田太郎")), std::string::npos);
  EXPECT_NE(info.find("purlin 4.30"), std::string::npos);
  EXPECT_NE(info.find("A4"), std::string::npos);
  const std::string pages_line = info.substr(info.find("Pages:"));
  // "Pages:" is six characters long; stoi skips the blanks after it and stops at the end of the
  // number, so the lines of pdfinfo that follow do no harm.
  const int pages = std::stoi(pages_line.substr(6));
  // Every page has its title block, with the page as n / N.
  for (int page = 1; page <= pages; ++page)
    EXPECT_NE(page_text(dir.file("w.pdf"), page).find(std::to_string(page) + " / " + std::to_string(pages)),
              std::string::npos)
        << page;
  // The cover lists each part on the page it begins on.
  const std::string cover = page_text(dir.file("w.pdf"), 1);
  // The cover, the conditions and the summary take one page each, so the first purlin begins on
  // page 4. Should one of them grow to a second page, the numbers after it move.
  const std::pair<std::string, int> parts[] = {{u8(u8"設計条件"), 2}, {u8(u8"一覧"), 3}, {"P1 C-150x50x20x2.3", 4}};
  for (const auto& [title, page] : parts) {
    EXPECT_NE(cover.find(title), std::string::npos) << title;
    EXPECT_NE(page_text(dir.file("w.pdf"), page).find(title), std::string::npos) << title;
  }
  // The summary marks the failing ones, and the chosen section stands for the lightest.
  const std::string summary = page_text(dir.file("w.pdf"), 3);
  EXPECT_NE(summary.find("C-150x75x20x4.5"), std::string::npos);
  EXPECT_NE(summary.find(u8(u8"検定を満たさない母屋（網掛け）：P1, P2")), std::string::npos) << summary;
}
#endif

#ifdef PURLIN_SOFFICE
/// The rows of a CSV file whose cells hold no comma.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  // Splits at line feeds, then at commas. "a,,b\n\nc\n" gives {a, "", b}, {""} and {c}: an empty
  // cell keeps its column, an empty line is a row of one empty cell, and the final line feed
  // starts no further row. The fixed row and column numbers used below depend on this.
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    std::vector<std::string> cells;
    for (std::size_t from = 0;;) {
      const std::size_t comma = line.find(',', from);
      // On the last cell comma is npos, and the huge length that results is clipped by substr to
      // the end of the line.
      cells.push_back(line.substr(from, comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    rows.push_back(cells);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return rows;
}

/// `shown` is `value` as a cell with `decimals` shows it.
void expect_shown(const std::string& shown, double value, int decimals, const std::string& where) {
  // Half a unit of the last decimal, plus a sliver so that an exact tie is not lost to binary
  // rounding. With three decimals the margin is 0.0005000001: 4.58344 may be shown as 4.583, being
  // 0.00044 away.
  EXPECT_NEAR(std::stod(shown), value, 0.5000001 * std::pow(10.0, -decimals)) << where;
  const std::size_t point = shown.find('.');
  // Counts the characters after the point: "4.583" has five, with the point at index 1, so 5 - 1 -
  // 1 = 3. This catches a cell that dropped its trailing zeros, which the numeric comparison would
  // let pass.
  const std::size_t shown_decimals = point == std::string::npos ? 0 : shown.size() - point - 1;
  EXPECT_EQ(shown_decimals, static_cast<std::size_t>(decimals)) << where << ": " << shown;
}

TEST(BuildingCommand, TheWorkbookShowsInLibreOfficeWhatTheJsonSays) {
  TempDir dir;
  const ProgramResult made =
      run_program({.arguments = {"building", example, "--format", "xlsx", "-o", dir.file("book.xlsx")}});
  ASSERT_EQ(made.exit_status, 1) << made.err;
  // The profile lies in the temporary directory, so the conversion neither needs nor changes the
  // user's own. It leaves one CSV file a sheet, named book-SHEET.csv, which the lambda below
  // reads. The log serves only as the message when the summary is not as expected.
  const std::string log = output_of(std::string(PURLIN_SOFFICE) + " -env:UserInstallation=file://" + dir.path() +
                                    "/profile --headless --convert-to " +
                                    "'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1'" +
                                    " --outdir " + dir.path() + " " + dir.file("book.xlsx") + " 2>&1");
  const nlohmann::json json = building_json(example);
  auto sheet = [&](const std::string& name) { return csv_rows(contents_of(dir.file("book-" + name + ".csv"))); };

  // 一覧: a purlin a row after the title, an empty row and the header.
  const auto summary = sheet(u8(u8"一覧"));
  // Four rows stand above the first purlin, hence 4 + i below; the sheets of the single purlins
  // are laid out alike.
  ASSERT_EQ(summary.size(), 4 + json["purlins"].size()) << log;
  for (std::size_t i = 0; i < json["purlins"].size(); ++i) {
    const nlohmann::json& p = json["purlins"][i];
    const std::vector<std::string>& row = summary[4 + i];
    EXPECT_EQ(row[0], p["mark"]);
    EXPECT_EQ(row[2], p["section"]);
    expect_shown(row[3], p["inputs"]["span_m"], 2, "span");
    expect_shown(row[7], p["max_ratio"], 3, "max_ratio");
    expect_shown(row[8], p["deflection"]["ratio"], 3, "deflection ratio");
    EXPECT_EQ(row[9], p["ok"] ? "OK" : "NG");

    // Its own sheet: a case a row.
    const auto cases = sheet(p["mark"]);
    ASSERT_EQ(cases.size(), 4 + p["cases"].size());
    for (std::size_t k = 0; k < p["cases"].size(); ++k) {
      const nlohmann::json& c = p["cases"][k];
      const std::vector<std::string>& r = cases[4 + k];
      const std::string where = std::string(p["mark"]) + " " + std::string(c["name"]);
      EXPECT_EQ(r[0], c["name"]);
      expect_shown(r[2], c["qn"], 1, where + " qn");
      expect_shown(r[4], c["mx"], 3, where + " mx");
      expect_shown(r[8], c["fb"], 1, where + " fb");
      expect_shown(r[10], c["ratio"], 3, where + " ratio");
      expect_shown(r[12], c["rn"], 0, where + " rn");
    }
  }
  // 条件: the worked wind of each zone, in full.
  const auto conditions = sheet(u8(u8"条件"));
  for (const nlohmann::json& w : json["conditions"]["wind"]) {
    const std::string item = std::string(w["zone"]) + " W-";
    // The row is found by its label in the first column, such as "corner W-", so rows may be added
    // to this sheet without breaking the test.
    const auto row = std::find_if(conditions.begin(), conditions.end(), [&](const auto& r) { return r[0] == item; });
    ASSERT_NE(row, conditions.end()) << item;
    EXPECT_NEAR(std::stod((*row)[1]), w["suction"]["w"].get<double>(), 1e-9) << item;
  }
}
#endif

// One edit of the example and the error it must give: the first place where `from` stands becomes
// `to`. The texts are char8_t because some hold Japanese, which has to be UTF-8 whatever character
// set plain literals are compiled to.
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
    {"no section holds for the lightest", u8"dead = 300 ", u8"dead = 30000 ",
     u8"purlin: bad.toml:58:1: purlin P4: no section of the catalogue holds (section = \"lightest\")\n"},
    {"not TOML", u8"span = 6\n", u8"span = = 6\n",
     u8"purlin: bad.toml:63:8: not a TOML file: Error while parsing value: could not determine value type\n"},
};

class BadBuildingRuns : public ::testing::TestWithParam<BadRun> {};

TEST_P(BadBuildingRuns, SayWhereWithStatus2AndWriteNothing) {
  const BadRun& bad = GetParam();
  std::string text = contents_of(example);
  const std::size_t at = text.find(u8(bad.from));
  // Fatal: with nothing found, replace would throw, and the example would no longer hold the text
  // this row edits.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, u8(bad.from).size(), u8(bad.to));
  TempDir dir;
  dir.write_file("bad.toml", text);
  for (const char* output : {"out.pdf", "out.txt", "out.xlsx"}) {
    // Run inside the directory so that the message names the file as bad.toml, without a path; the
    // UTF-8 locale lets the Japanese names in it be compared byte for byte.
    const ProgramResult result = run_program(
        {.locale = "C.UTF-8", .working_directory = dir.path(), .arguments = {"building", "bad.toml", "-o", output}});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err, u8(bad.message));
    EXPECT_EQ(result.out, "");
    // The input alone remains: neither the output asked for nor a partly written file is left
    // behind.
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"bad.toml"});
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BadBuildingRuns, ::testing::ValuesIn(bad_runs),
                         [](const auto& row) {
                           // GoogleTest takes only letters, digits and underscores in such a name,
                           // so "not TOML" becomes not_TOML. Two rows whose names came out equal
                           // would clash.
                           std::string name = row.param.what;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(BuildingCommand, ThePrintoutIsTheTextAndIsKeptWhenNoServerTakesIt) {
  TempDir dir;
  const ProgramResult printed = run_program({.environment = no_print_server(dir.path()),
                                             .arguments = {"building", example, "--print", "--format", "json",
                                                           "-o", dir.file("b.json")}});
  EXPECT_EQ(printed.exit_status, 1);
  const std::vector<std::string> kept = kept_printouts(dir.path());
  ASSERT_EQ(kept.size(), 1u) << printed.err;
  // The printer's records of the text.
  const std::string text = run_program({.arguments = {"building", example}}).out;
  const std::string records = contents_of(kept[0]);
  // A record ends in CR LF where the text has a line feed alone. Both sides are still Shift-JIS
  // here, so the bytes are compared as they are.
  EXPECT_TRUE(records.starts_with(text.substr(0, text.find('\n')) + "\r\n")) << records.substr(0, 40);
  EXPECT_EQ(count_of(utf8_of(records), u8(u8"もや（母屋）の検定計算書")), 4u);
  // The file asked for with -o is written although the printing found no server, and --format json
  // shapes only that file, not the printout.
  EXPECT_EQ(nlohmann::json::parse(dir.read_file("b.json"))["ok"], false);
}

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
    // Only the first line is compared, its line feed included. If there were none, npos + 1 would
    // wrap to 0 and the empty string would fail the comparison.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), message);
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace purlin::testing
