// purlin check end to end: the exit status says whether every check holds, the JSON carries what a
// script needs, and the sheet reaches a UTF-8 terminal, a PDF and the printer's bytes alike.
// (tests/reference/check_model.py compares hundreds of checks with an independent model.)
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/program_run.h"
#include "support/utf8_text.h"

namespace purlin::testing {
namespace {

using Arguments = std::vector<std::string>;

// The roof most tests here share; a negative wind load is suction. What they expect follows from
// these numbers: the case G+W governs with a ratio of 4.583, so the status is 1. Changing an
// argument also changes a golden sheet.
const Arguments suction_on_one_rod = {"check", "--section", "C-150x50x20x2.3", "--span", "4.5", "--slope", "30",
                                      "--dead", "30", "--wind", "-150", "--sag-rods", "1"};

TEST(CheckCommand, TheStatusSaysWhetherEveryCheckHolds) {
  const std::pair<Arguments, int> cases[] = {
      {suction_on_one_rod, 1},  // lateral buckling under suction: 4.583
      // Braced at the rod and heavier, it holds.
      {with({"check", "--section", "C-150x75x20x4.5", "--span", "4.5", "--slope", "30", "--dead", "30", "--wind",
             "-150", "--sag-rods", "1"},
            {"--rods-brace-lower-flange"}),
       0},
  };
  for (const auto& [arguments, status] : cases) {
    ProgramResult result = run_program({.arguments = arguments});
    EXPECT_EQ(result.exit_status, status) << result.err;
    // A check that does not hold is a result, not an error: the status alone tells it, and
    // standard error stays empty.
    EXPECT_EQ(result.err, "");
  }
}

TEST(CheckCommand, TheJsonHoldsTheCasesTheDeflectionAndTheVerdictInTheUnitsAsked) {
  // Each load is converted with 9.80665: 30 kg/m2 is 294.1995 N/m2 and -150 is -1470.9975. Both
  // passes thus describe one roof, and whatever has no unit must come out the same.
  for (const char* units : {"kgf", "si"}) {
    // The same roof in N/m2: 30 and -150 kg/m2.
    const Arguments roof = std::string(units) == "kgf"
                               ? suction_on_one_rod
                               : Arguments{"check", "--section", "C-150x50x20x2.3", "--span", "4.5", "--slope", "30",
                                           "--dead", "294.1995", "--wind", "-1470.9975", "--sag-rods", "1"};
    ProgramResult result = run_program({.arguments = with(roof, {"--format", "json", "--units", units})});
    const nlohmann::json json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["section"], "C-150x50x20x2.3");
    for (const char* key : {"inputs", "properties", "cases", "deflection", "max_ratio", "governing_case", "ok"})
      EXPECT_TRUE(json.contains(key)) << key;
    // Without snow there are two cases, G and G+W, and the second is read by its index, so the
    // count has to hold first.
    ASSERT_EQ(json["cases"].size(), 2u);
    const nlohmann::json& w = json["cases"][1];
    EXPECT_EQ(w["name"], "G+W");
    EXPECT_EQ(w["term"], "short");
    // 1.5 x 89000 / (4500 x 150 / 115) = 22.744 N/mm2, or 231.9 kg/cm2.
    EXPECT_NEAR(w["fb"].get<double>(), std::string(units) == "si" ? 22.7444 : 231.93, 1e-2);
    // Slope 30 means a rise of 30 in 100, or 16.70 degrees. The dead load of 30 and about 4.96 of
    // own weight act through its cosine, 0.9578, and the wind acts square to the roof: 33.49 - 150
    // = -116.51 kg/m2. Times 9.80665 that is -1142.61 N/m2.
    EXPECT_NEAR(w["qn"].get<double>(), std::string(units) == "si" ? -1142.616 : -116.514, 1e-2);
    EXPECT_NEAR(json["max_ratio"].get<double>(), 4.58344, 1e-5);
    EXPECT_EQ(json["governing_case"], "G+W");
    EXPECT_FALSE(json["ok"].get<bool>());
    // Stays in centimetres in both passes, as the name of the member says; the units asked for do
    // not reach it.
    EXPECT_NEAR(json["deflection"]["delta_cm"].get<double>(), 0.40728, 1e-5);
    // A case with no load to make it is listed under left_out, so a reader can tell it from one
    // that was forgotten.
    EXPECT_EQ(json["left_out"][0]["name"], "G+S");
    EXPECT_EQ(result.exit_status, 1);
  }
}

/// C-150x75x20x3.2 over 5 m, 1 m apart, one rod, G 30 kg/m2, V0 34, terrain III, H 10, D 30 cm,
/// Lr 20 m, a closed gable; at slope 10 in the corner zone or at slope 30 at the ridge end.
Arguments site_roof(const char* slope, const char* zone) {
  // The last two words must remain --format json: the test of the sheet cuts exactly two off the
  // end to get the text from the same roof.
  return {"check", "--section", "C-150x75x20x3.2", "--span", "5", "--slope", slope, "--dead", "30", "--sag-rods",
          "1", "--v0", "34", "--terrain", "III", "--height", "10", "--zone", zone, "--snow-depth", "30",
          "--roof-length", "20", "--units", "si", "--format", "json"};
}

// Keeps the order of the JSON, so comparing with a list also checks the order, on which the
// indexes used below depend.
std::vector<std::string> case_names(const nlohmann::json& json) {
  std::vector<std::string> names;
  for (const nlohmann::json& c : json["cases"]) names.push_back(c["name"]);
  return names;
}

TEST(CheckCommand, TheSitesWindAndSnowAreDerivedInTheJson) {
  const nlohmann::json low = nlohmann::json::parse(run_program({.arguments = site_roof("10", "corner")}).out);
  const nlohmann::json& wind = low["wind"];
  EXPECT_EQ(wind["terrain"], "III");
  EXPECT_EQ(wind["zone"], "corner");
  EXPECT_EQ(wind["closure"], "closed");
  EXPECT_NEAR(wind["er"].get<double>(), 0.7940, 5e-5);
  // The sheet gives the formula, q = 0.6 Er^2 V0^2: 0.6 x 0.79397^2 x 34^2 = 437.24 N/m2. Times
  // the coefficient of -4.3, this gives the suction of -1880.14 expected below.
  EXPECT_NEAR(wind["q_bar"].get<double>(), 437.24, 5e-3);
  EXPECT_DOUBLE_EQ(wind["suction"]["cpe"].get<double>(), -4.3);
  EXPECT_NEAR(wind["suction"]["w"].get<double>(), -1880.14, 5e-3);
  EXPECT_TRUE(wind["pressure"].is_null());  // below 10 degrees, closed
  // Rain on snow: Lr 20 m, 5.711 degrees: dr 0.05609, alpha 1.1336.
  const nlohmann::json& snow = low["snow"];
  EXPECT_EQ(snow["depth_cm"], 30);
  // The load before the surcharge for rain: 30 cm at 20 N/m2 per cm is 600. With alpha, 600 x
  // 1.1336 = 680.2, which is the figure the sheet shows as Sn.
  EXPECT_DOUBLE_EQ(snow["sn"].get<double>(), 600);
  EXPECT_NEAR(snow["dr"].get<double>(), 0.05609, 5e-6);
  EXPECT_NEAR(snow["alpha"].get<double>(), 1.1336, 5e-5);
  // With the pressure null there is no G+W+ either; the steep roof below has both.
  EXPECT_EQ(case_names(low), (std::vector<std::string>{"G", "G+S", "G+W-"}));
  for (const nlohmann::json& c : low["cases"]) {
    // Purlins stand 1 m apart, so a load per m2 is also one per metre of purlin, and each end of
    // the 5 m span carries half of it.
    EXPECT_NEAR(c["rn"].get<double>(), c["qn"].get<double>() * 5 / 2, 1e-9) << c["name"];
    // Down the slope the rod at midspan is a support, which makes two equal spans of 2.5 m. The
    // end reaction of such a continuous beam is 3/8 of the load on one span: 3/8 x 2.5 = 5 x 3/16.
    EXPECT_NEAR(c["rt"].get<double>(), c["qt"].get<double>() * 5 * 3 / 16, 1e-9) << c["name"];
  }
  EXPECT_LT(low["cases"][2]["rn"].get<double>(), 0);  // uplift

  const nlohmann::json steep = nlohmann::json::parse(run_program({.arguments = site_roof("30", "ridge-end")}).out);
  // The order matters: index 3 is read below as G+W+ and index 0 as G.
  EXPECT_EQ(case_names(steep), (std::vector<std::string>{"G", "G+S", "G+W-", "G+W+"}));
  EXPECT_NEAR(steep["wind"]["suction"]["cpe"].get<double>(), -4.6738, 5e-5);
  const nlohmann::json& pressure = steep["wind"]["pressure"];
  EXPECT_NEAR(pressure["cpe_0"].get<double>(), 0.06699, 5e-6);
  EXPECT_NEAR(pressure["gpe"].get<double>(), 2.98571, 5e-6);  // III, H 10
  EXPECT_DOUBLE_EQ(pressure["cpi"].get<double>(), -0.5);
  // The outside coefficient is cpe_0 times gpe, 0.06699 x 2.98571 = 0.2000; taking away the inside
  // one, -0.5, gives 0.7000. Times 437.24 N/m2 that is the 306.1 the sheet shows for W+.
  EXPECT_NEAR(pressure["cf"].get<double>(), 0.70002, 5e-6);
  // Dead load and own weight are in both cases and cancel, so the difference is the wind alone,
  // taken in full because it acts square to the roof.
  EXPECT_NEAR(steep["cases"][3]["qn"].get<double>() - steep["cases"][0]["qn"].get<double>(),
              pressure["w"].get<double>(), 1e-9);
  // Above 15 degrees there is no surcharge for rain, so alpha is 1 rather than missing, dr is
  // null, and the reason is given in words.
  EXPECT_DOUBLE_EQ(steep["snow"]["alpha"].get<double>(), 1);  // 16.7 degrees
  EXPECT_TRUE(steep["snow"]["dr"].is_null());
  EXPECT_EQ(steep["snow"]["rain_on_snow"], "slope above 15 degrees");
}

TEST(CheckCommand, TheSheetShowsEachStepOfTheSitesLoads) {
  Arguments low = site_roof("10", "corner"), steep = site_roof("30", "ridge-end");
  // Takes off --format and json, which leaves the text sheet for the same roof and units.
  low.resize(low.size() - 2);  // the sheet
  steep.resize(steep.size() - 2);
  const std::string low_sheet = run_program({.arguments = low}).out, steep_sheet = run_program({.arguments = steep}).out;
  // Plain literals are compiled to Shift-JIS, as the piped sheet is, so they are looked for
  // without conversion. Where the JSON test checks the figures, this one checks that the steps
  // leading to them are written out.
  for (const char* said : {"Er = 1.7・(max(H, Zb)/ZG)^α = 0.7940", "q = 0.6・Er^2・V0^2 = 437.2 N/m^2",
                           "部位 隅角部　切妻（θ ≦ 10°：片流れの値）　閉鎖型", "W- = q・Cf = -1880.1 N/m^2",
                           "正圧 省略：θ < 10°、閉鎖型では支配しない", "dr = 0.05609", "= 1.1336",
                           "Sn = α・R・D = 680.2 N/m^2", "G+W+       短期     省略", "7. 支点反力", "接合部とボルトは検定していない"})
    EXPECT_NE(low_sheet.find(said), std::string::npos) << said;
  for (const char* said : {"部位 棟端部　切妻　閉鎖型", "正圧 Cpe = Cpe0・Gpe = 0.0670×2.9857 = 0.2000",
                           "W+ = q・Cf = 306.1 N/m^2", "θ = 16.70° > 15°：割増しなし　α = 1",
                           "G+S（積雪時）δ ≦ L/200"})
    EXPECT_NE(steep_sheet.find(said), std::string::npos) << said;
  // A heavy-snow area where snow is cleared by custom: 150 cm counted as 100, and no rain on snow.
  const std::string cleared = run_program({.arguments = {"check", "--section", "C-150x75x20x3.2", "--span", "5",
                                                         "--dead", "30", "--snow-depth", "150", "--snow-unit", "30",
                                                         "--heavy-snow", "--snow-removal"}})
                                  .out;
  // The load tells which depth was used: 100 cm at 30 N/m2 per cm is 3000, while the 150 cm given
  // would make 4500.
  for (const char* said : {"雪下ろしの慣習により D を 100 cm とする（その旨を建築物に表示すること）",
                           "R・D = 3000.0 N/m^2", "多雪区域：割増しなし　α = 1", "G+0.7S     長期"})
    EXPECT_NE(cleared.find(said), std::string::npos) << said;
}

TEST(CheckCommand, SelectByTheCheckJudgesTheDesignSnowsDeflection) {
  // 8 m under 150 kg/m2 of snow, two rods: the lightest that holds under L/200 for the snow is
  // heavier than the lightest whose snow deflection is only shown.
  const Arguments roof = {"select", "--span", "8", "--dead", "20", "--snow", "150", "--sag-rods", "2",
                          "--format", "json"};
  // The two runs differ only in --snow-limit, so a difference in the first section comes from
  // judging the deflection under snow.
  const nlohmann::json judged = nlohmann::json::parse(run_program({.arguments = roof}).out);
  const nlohmann::json shown = nlohmann::json::parse(run_program({.arguments = with(roof, {"--snow-limit", "none"})}).out);
  ASSERT_FALSE(judged["sections"].empty());
  ASSERT_FALSE(shown["sections"].empty());
  EXPECT_GT(judged["sections"][0]["mass_kg_m"].get<double>(), shown["sections"][0]["mass_kg_m"].get<double>());
  EXPECT_EQ(judged["sections"][0]["governing_case"], "G+S");
  // Confirms the reason from the other side: the lighter section, checked under the default snow
  // limit, fails, and it is the deflection that fails it. The heavier section above could
  // otherwise have been chosen for some other cause.
  const nlohmann::json lightest = nlohmann::json::parse(
      run_program({.arguments = {"check", "--section", shown["sections"][0]["section"], "--span", "8", "--dead", "20",
                                 "--snow", "150", "--sag-rods", "2", "--format", "json"}})
          .out);
  EXPECT_FALSE(lightest["ok"].get<bool>());
  EXPECT_EQ(lightest["governing_check"], "deflection");
}

TEST(CheckCommand, ASectionWhosePropertiesAreNoFiniteNumbersIsAUsageError) {
  // Sizes of 200 digits give Ix beyond a double; sizes of 200 decimals give properties that
  // round to 0. Neither may reach a sheet, a verdict or a JSON number as NaN.
  const std::string zeros(200, '0');
  // The first has a height of about 10^200 mm, whose cube of 10^600 is far beyond the 1.8 x 10^308
  // a double can hold. The second has sizes around 10^-201, and their products fall below the
  // smallest double.
  const std::string designations[] = {"C-1" + zeros + "x50x20x2.3",
                                      "C-0." + zeros + "4x0." + zeros + "2x0." + zeros + "1x0." + zeros + "01"};
  // One command for each way a section is used. The chart names a directory that does not exist,
  // yet the message expected is the one about the section, so the section has to be refused before
  // the output is opened.
  const Arguments commands[] = {
      {"check", "--span", "4", "--dead", "30", "--format", "json"},
      {"check", "--span", "4", "--dead", "30"},
      {"table", "--slope", "0", "--format", "json"},
      {"chart", "--slope", "0", "-o", "/nonexistent/c.png"},
  };
  for (const std::string& designation : designations) {
    for (const Arguments& command : commands) {
      ProgramResult result = run_program({.arguments = with(command, {"--section", designation})});
      EXPECT_EQ(result.err, "purlin: option --section takes a lip channel C-HxAxCxt (mm), such as C-100x50x20x2.3: '" +
                                designation +
                                "' is no lip channel: its section properties are beyond the numbers the program "
                                "computes (sizes in mm, such as C-100x50x20x2.3)\nTry 'purlin " + command[0] + " --help'.\n")
          << command[0];
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.exit_status, 2);
    }
  }
}

TEST(CheckCommand, TheDesignationIsShiftJisOnTheSheetAndUtf8InTheJsonWhateverTheLocale) {
  // Typed with × in the locale's own character set, the designation reaches the Shift-JIS sheet
  // (and its title line) as Shift-JIS, as the table's heading does (the sheet asked for in
  // Shift-JIS, as a UTF-8 locale would give it in UTF-8).
  const std::string sheet_line = "    \x92\x66\x96\xca C-100\x81\x7e" "50\x81\x7e" "20\x81\x7e" "2.3\x81\x40";  // 断面 C-100×50×20×2.3
  // An empty err marks the rows that must succeed. Strings are split after an escape because a hex
  // escape takes in the digits that follow: "\x7e50" would be one escape. In a refusal, bytes that
  // form no character of the locale are shown as text: in Shift-JIS \x97 is a lead byte that "5"
  // cannot complete, whereas \xc3 is a character by itself and stays.
  const struct {
    std::string locale, designation, err;
  } cases[] = {
      {"C.UTF-8", "C-100\xc3\x97" "50\xc3\x97" "20\xc3\x97" "2.3", ""},
      {"C", "C-100\x81\x7e" "50\x81\x7e" "20\x81\x7e" "2.3", ""},
      {"C", "C-100\xc3\x97" "50x20x2.3",
       "purlin: option --section: the designation 'C-100\xc3\\x97" "50x20x2.3' is "
       "not Shift-JIS, the character set of this locale; write x in place of each multiplication sign\n"},
      {"C.UTF-8", "C-100\x81\x7e" "50x20x2.3",
       "purlin: option --section: the designation 'C-100\\x81~50x20x2.3' is not "
       "UTF-8, the character set of this locale; write x in place of each multiplication sign\n"},
  };
  for (const auto& c : cases) {
    ProgramResult result = run_program(
        {.locale = c.locale, .arguments = {"check", "--section", c.designation, "--span", "4", "--dead", "30",
                                           "--encoding", "shift-jis"}});
    if (c.err.empty()) {
      // Looked for from the line feed before it to the full-width bracket after it, so nothing may
      // stand between the designation and the rest of the line, nor before its indent.
      EXPECT_NE(result.out.find("\n" + sheet_line + "\x81\x69"), std::string::npos) << c.locale << "\n" << result.out;
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.exit_status, 0);
      // The JSON gives it in UTF-8, whichever character set it was typed in.
      ProgramResult json = run_program({.locale = c.locale,
                                        .arguments = {"check", "--section", c.designation, "--span", "4", "--dead",
                                                      "30", "--format", "json"}});
      EXPECT_EQ(json.exit_status, 0) << json.err;
      EXPECT_EQ(nlohmann::json::parse(json.out)["section"], "C-100\xc3\x97" "50\xc3\x97" "20\xc3\x97" "2.3");
    } else {
      EXPECT_EQ(result.err, c.err + "Try 'purlin check --help'.\n");
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.exit_status, 2);
    }
  }
}

TEST(CheckCommand, NoSheetLineIsCutAndAFigureTooWideForItsColumnIsAsterisks) {
  // A designation of 300 characters, and loads whose figures no column holds.
  const std::string designation = "C-100." + std::string(290, '0') + "x50x20x2.3";
  // The 290 zeros are decimals, so this is still a 100 mm channel and only its name is long: 6 +
  // 290 + 10 = 306 characters, which must appear unbroken on one line.
  ProgramResult long_name = run_program({.arguments = {"check", "--section", designation, "--span", "4", "--dead", "30"}});
  // The literals are compiled to Shift-JIS, as the sheet is written.
  EXPECT_NE(long_name.out.find("    断面 " + designation + "　（単純ばり、等分布荷重）\n"),
            std::string::npos)
      << long_name.out;
  ProgramResult huge = run_program({.arguments = {"check", "--section", "C-60x30x10x1.6", "--span", "12", "--dead",
                                                  "9999999999", "--wind", "-999999999", "--slope", "100", "--units",
                                                  "si", "--spacing", "9999999999"}});
  // The asterisks fill the width of their column, so the figures that do fit, 156.7 and 235.0 (1.5
  // times as much for short-term loads), stay in place. The verdict comes from the numbers
  // themselves, not from what could be printed.
  for (const char* row : {"    G          長期   ********** *********** ***********\n",
                          "    G          長期   ****** ****** ****** ******  156.7  156.7 ****** NG\n",
                          "    G+W        短期   ****** ****** ****** ******  235.0  235.0 ****** NG\n"})
    EXPECT_NE(huge.out.find(row), std::string::npos) << utf8_of(row) << "\n" << utf8_of(huge.out);
  EXPECT_EQ(huge.exit_status, 1);
}

TEST(CheckCommand, TheSheetIsUtf8AtAUtf8Terminal) {
  ProgramResult terminal = run_program({.terminal = true, .locale = "C.UTF-8", .arguments = suction_on_one_rod});
  // Written as UTF-8 bytes, because a plain Japanese literal in this file would be Shift-JIS and
  // would not be found in this output.
  EXPECT_NE(terminal.out.find("\xe6\xa4\x9c\xe5\xae\x9a\xe8\xa8\x88\xe7\xae\x97\xe6\x9b\xb8"), std::string::npos);
  EXPECT_NE(terminal.out.find("  2396  4.583 NG\n"), std::string::npos);
  EXPECT_EQ(terminal.exit_status, 1);
}

/// Sheets kept whole in tests/golden/sheets/, each the exact bytes of a run: NAME.utf8 at a UTF-8
/// terminal, NAME.sjis through a pipe. After a deliberate change, rewrite them with
/// PURLIN_REWRITE_GOLDEN=1 and read the diff.
struct GoldenSheet {
  // The name is the file's stem in the golden directory. The flag decides both how the program is
  // run and which ending the file has, so the two cannot disagree.
  const char* name;
  Arguments arguments;
  bool utf8_terminal;
};

TEST(CheckCommand, TheSheetIsWholeInTheUnitsAskedWithItsPowersAsTheCharacterSetHasThem) {
  const GoldenSheet sheets[] = {
      // kgf: F, ft, fb and E in kg/cm2, Af in cm2, the lengths in cm; lateral buckling under suction;
      // one rod: no weak-axis deflection; L², kg/m² at a UTF-8 terminal.
      {"suction_one_rod_kgf", suction_on_one_rod, true},
      // SI: N/mm2, mm2 and mm; a table's stress; a heavy-snow area with its wind cases left out,
      // in their columns; no suction: no lateral buckling; no rods: the weak axis's deflection;
      // L^2, N/m^2 in Shift-JIS.
      {"heavy_snow_si",
       {"check", "--section", "C-150x50x20x3.2", "--span", "4", "--slope", "25", "--dead", "300", "--snow", "900",
        "--heavy-snow", "--units", "si", "--stress", "156.9"},
       false},
      // A flat roof: no weak-axis load, so no My, no σy and no weak-axis deflection; sections
      // numbered without the rods' section.
      {"flat_kgf", {"check", "--section", "C-100x50x20x2.3", "--span", "3", "--dead", "40"}, true},
  };
  for (const GoldenSheet& sheet : sheets) {
    ProgramResult result =
        sheet.utf8_terminal ? run_program({.terminal = true, .locale = "C.UTF-8", .arguments = sheet.arguments})
                            : run_program({.arguments = sheet.arguments});
    const std::string path =
        std::string(PURLIN_GOLDEN_DIR) + "/sheets/" + sheet.name + (sheet.utf8_terminal ? ".utf8" : ".sjis");
    // It is enough that the variable is set, whatever its value. The file is written just before
    // it is read back, so a rewriting run passes the comparison and proves nothing by itself.
    if (std::getenv("PURLIN_REWRITE_GOLDEN") != nullptr) write_contents(path, result.out);
    EXPECT_EQ(result.out, contents_of(path)) << sheet.name;
    EXPECT_EQ(result.err, "") << sheet.name;
  }
}

#ifdef PURLIN_PDFTOTEXT
TEST(CheckCommand, APdfFileIsTheSheetTypesetOnOneA4Page) {
  TempDir dir;
  ProgramResult result = run_program({.arguments = with(suction_on_one_rod, {"-o", dir.file("sheet.pdf")})});
  // With -o the sheet goes to the file alone; joining the two streams checks in one step that both
  // are empty.
  EXPECT_EQ(result.out + result.err, "");
  EXPECT_EQ(result.exit_status, 1);  // written, and the check does not hold
  const std::string info = output_of(std::string(PURLIN_PDFINFO) + " " + dir.file("sheet.pdf"));
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  const std::string text = output_of(std::string(PURLIN_PDFTOTEXT) + " -layout " + dir.file("sheet.pdf") + " -");
  for (const char* said : {"C-150x50x20x2.3", "4.583", "G+W", "NG"})
    EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
}
#endif

TEST(CheckCommand, WithoutAJapaneseFontNoTypesetSheetIsWritten) {
  TempDir dir;
  // Fontconfig is pointed at a directory that does not exist, so it finds no font however many the
  // machine has. The cache goes into the temporary directory, which keeps the user's own out of
  // it.
  dir.write_file("fonts.conf", "<fontconfig><dir>/nonexistent</dir><cachedir>" + dir.file("cache") +
                                   "</cachedir></fontconfig>\n");
  ProgramResult result = run_program({.environment = {{"FONTCONFIG_FILE", dir.file("fonts.conf")}},
                                      .arguments = with(suction_on_one_rod, {"-o", dir.file("sheet.pdf")})});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "purlin: the sheet could not be made: no Japanese monospace font is installed (IPAGothic or "
                        "Noto Sans Mono CJK JP)\n");
  // The same status as a check that does not hold, so here the message and the missing file are
  // what tell the two apart.
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.file("sheet.pdf")));
}

TEST(CheckCommand, SelectByTheCheckNamesTheSectionsThatHold) {
  // The roof of suction_on_one_rod without its section, written out again because select picks the
  // section itself.
  const Arguments roof = {"select", "--span", "4.5", "--slope", "30", "--dead", "30", "--wind", "-150",
                          "--sag-rods", "1"};
  ProgramResult text = run_program({.arguments = roof});
  EXPECT_TRUE(sentences_of(text.out).starts_with("Sections for which every check holds at 4.50 m (purlins 1 m apart, slope 30, "
                                   "dead load 30 kg/m2, wind -150 kg/m2, 1 sag rod, SSC400, deflection L/200, own "
                                   "weight counted), lightest first:\n"))
      << text.out;
  EXPECT_EQ(text.exit_status, 0);
  const nlohmann::json json = nlohmann::json::parse(run_program({.arguments = with(roof, {"--format", "json"})}).out);
  ASSERT_FALSE(json["sections"].empty());
  for (const nlohmann::json& section : json["sections"]) {
    EXPECT_LE(section["max_ratio"].get<double>(), 1.0) << section["section"];
    // Each is what `check` says of it.
    ProgramResult alone = run_program(
        {.arguments = {"check", "--section", section["section"].get<std::string>(), "--span", "4.5", "--slope", "30",
                       "--dead", "30", "--wind", "-150", "--sag-rods", "1", "--format", "json"}});
    // Compared exactly, without a margin: select has to reach its ratio by the same computation as
    // check, not by one that merely comes close.
    EXPECT_EQ(nlohmann::json::parse(alone.out)["max_ratio"], section["max_ratio"]);
    EXPECT_EQ(alone.exit_status, 0);
    break;  // the lightest stands for the rest, which the model checks
  }
  // A plain --load cannot be combined with the loads of a roof; that is a usage error, status 2,
  // not a selection that finds nothing.
  EXPECT_EQ(run_program({.arguments = with(roof, {"--load", "150"})}).exit_status, 2);
}

TEST(CheckCommand, SelectByTheCheckAndTheCheckTakeTheSameDeflectionLimits) {
  const Arguments check = {"check", "--section", "C-150x50x20x2.3", "--span", "4.5", "--dead", "30", "--format", "json"};
  const Arguments select = {"select", "--span", "4.5", "--dead", "30", "--format", "json"};
  const std::string refused = "purlin: option --limit takes a number from 100 to 1000 (the deflection limit L/N), not '";
  // Both ends of the range are allowed, and so is a fraction. The limit is read back from the
  // inputs in the JSON, which shows that it was taken and not replaced by the default of 200.
  for (const char* limit : {"250", "100", "1000", "187.5"}) {
    ProgramResult checked = run_program({.arguments = with(check, {"--limit", limit})});
    ProgramResult selected = run_program({.arguments = with(select, {"--limit", limit})});
    EXPECT_EQ(checked.err + selected.err, "") << limit;
    EXPECT_EQ(nlohmann::json::parse(checked.out)["inputs"]["limit"], std::stod(limit));
    EXPECT_EQ(nlohmann::json::parse(selected.out)["inputs"]["limit"], std::stod(limit));
  }
  // The nearest whole numbers outside the range, then zero and a word. All of them get one
  // message, and only the help hint differs between the commands.
  for (const char* limit : {"99", "1001", "0", "x"}) {
    for (const Arguments& command : {check, select}) {
      ProgramResult result = run_program({.arguments = with(command, {"--limit", limit})});
      EXPECT_EQ(result.err, refused + limit + "'\nTry 'purlin " + command[0] + " --help'.\n") << command[0];
      EXPECT_EQ(result.exit_status, 2);
    }
  }
}

/// The roof a selection was made for, said in its words, whatever loads and choices it has.
TEST(CheckCommand, SelectByTheCheckSaysTheRoofItWasMadeFor) {
  // The sentence also states what was not asked for: the spacing of 1 m, steel SSC400 unless a
  // stress is given, and L/200. Snow adds a remark on its own limit, which reads "not judged" for
  // none. In the last row no section holds, and the status turns to 1.
  const struct {
    Arguments roof;
    std::string first_line;
    int status;
  } cases[] = {
      {{"select", "--span", "4.5", "--slope", "30", "--dead", "30", "--snow", "60", "--heavy-snow", "--wind", "-150",
        "--sag-rods", "1", "--stress", "1600", "--no-self-weight"},
       "Sections for which every check holds at 4.50 m (purlins 1 m apart, slope 30, dead load 30 kg/m2, snow 60 "
       "kg/m2 (heavy-snow area), wind -150 kg/m2, 1 sag rod, long-term stress 1600 kg/cm2, deflection L/200 (under "
       "snow L/200), own weight not counted), lightest first:",
       0},
      {{"select", "--span", "5", "--slope", "10", "--dead", "30", "--sag-rods", "1", "--rods-brace-lower-flange",
        "--v0", "34", "--terrain", "III", "--height", "10", "--zone", "corner", "--closure", "open",
        "--snow-depth", "30", "--roof-length", "20", "--snow-limit", "none"},
       "Sections for which every check holds at 5.00 m (purlins 1 m apart, slope 10, dead load 30 kg/m2, wind from "
       "V0 34 m/s, terrain III, H 10 m, corner zone, open, gable, snow depth 30 cm at 20 N/m2 per cm, roof length "
       "20 m, 1 sag rod, SSC400, deflection L/200 (under snow not judged), own weight counted), lightest first:",
       0},
      {{"select", "--span", "4", "--slope", "30", "--dead", "30", "--snow-depth", "120", "--heavy-snow", "--snow-unit",
        "30", "--snow-removal", "--sag-rods", "1"},
       "Sections for which every check holds at 4.00 m (purlins 1 m apart, slope 30, dead load 30 kg/m2, snow depth "
       "120 cm at 30 N/m2 per cm, snow removal (heavy-snow area), 1 sag rod, SSC400, deflection L/200 (under snow "
       "L/200), own weight counted), lightest first:",
       0},
      {{"select", "--span", "12", "--slope", "30", "--dead", "300", "--snow", "300", "--sag-rods", "2"},
       "No section of the catalogue holds every check at 12.00 m (purlins 1 m apart, slope 30, dead load 300 kg/m2, "
       "snow 300 kg/m2, 2 sag rods, SSC400, deflection L/200 (under snow L/200), own weight counted).",
       1},
  };
  for (const auto& c : cases) {
    ProgramResult result = run_program({.arguments = c.roof});
    const std::string sentences = sentences_of(result.out);
    // Only the sentence on the roof is compared; the list of sections below it may change with the
    // catalogue.
    EXPECT_EQ(sentences.substr(0, sentences.find('\n')), c.first_line);
    EXPECT_EQ(result.exit_status, c.status);
  }
}

TEST(CheckCommand, TheSheetPrintedIsKeptWhenNoServerTakesItAndItsPdfTakesThePaperAsked) {
  TempDir dir;
  const Arguments check = {"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--stress", "1600"};
  ProgramResult printed = run_program(
      {.environment = no_print_server(dir.path()),
       .arguments = with(check, {"--print", "--format", "json", "-o", dir.file("s.json")})});
  // The check itself holds, as the status 0 of the letter-size run below shows, so this 1 comes
  // from the printing that found no server.
  EXPECT_EQ(printed.exit_status, 1);
  const std::vector<std::string> kept = kept_printouts(dir.path());
  ASSERT_EQ(kept.size(), 1u) << printed.err;
  // The printer's records of the sheet shown as text.
  const std::string text = run_program({.arguments = check}).out;
  EXPECT_TRUE(contents_of(kept[0]).starts_with(text.substr(0, text.find('\n')) + "\r\n"));
  // The JSON file is written all the same, and a stress given by hand takes the place of the
  // steel's name in its inputs.
  EXPECT_EQ(nlohmann::json::parse(dir.read_file("s.json"))["inputs"]["steel"], "table stress 1600");
  ProgramResult letter = run_program({.arguments = with(check, {"--paper", "letter", "-o", dir.file("s.pdf")})});
  EXPECT_EQ(letter.exit_status, 0) << letter.err;
  EXPECT_NE(output_of(std::string(PURLIN_PDFINFO) + " " + dir.file("s.pdf")).find("(letter)"), std::string::npos);
}

}  // namespace
}  // namespace purlin::testing

namespace purlin::testing {
namespace {

TEST(CheckCommand, ASectionOutsideTheCatalogueIsSaidAndADesignationsLettersReadInEitherCase) {
  // Ends in --section, so what is appended has to begin with the designation, and other options
  // may only follow it.
  const Arguments roof = {"check", "--span", "4.5", "--dead", "30", "--section"};
  const std::string said = u8(u8"\n 2. 断面性能\n    標準断面の表にない断面：次の値は寸法から計算したもの\n    A = ");
  const std::string standard = run_program({.locale = "C.UTF-8", .arguments = with(roof, {"C-150x50x20x2.3"})}).out;
  // Only the thickness differs, 2.2 mm for 2.3. That size is still computed and checked; the sheet
  // just says that its properties were worked out from the dimensions.
  const std::string outside = run_program({.locale = "C.UTF-8", .arguments = with(roof, {"C-150x50x20x2.2"})}).out;
  EXPECT_EQ(standard.find(u8(u8"標準断面の表にない")), std::string::npos);
  EXPECT_NE(outside.find(said), std::string::npos) << outside;
  EXPECT_EQ(nlohmann::json::parse(run_program({.arguments = with(roof, {"C-150x50x20x2.3", "--format", "json"})}).out)
                ["in_catalogue"], true);
  EXPECT_EQ(nlohmann::json::parse(run_program({.arguments = with(roof, {"C-150x50x20x2.2", "--format", "json"})}).out)
                ["in_catalogue"], false);
  // In either case the same section, its sheet the same but for the name as typed.
  for (const char* typed : {"c-150x50x20x2.3", "C-150X50X20X2.3"}) {
    ProgramResult other = run_program({.locale = "C.UTF-8", .arguments = with(roof, {typed})});
    EXPECT_EQ(other.exit_status, 0) << other.err;
    std::string expected = standard;
    // 15 is the length of C-150x50x20x2.3, and both typed forms are as long, so no column moves.
    // Only the first occurrence is exchanged before the whole sheets are compared.
    expected.replace(expected.find("C-150x50x20x2.3"), 15, typed);
    EXPECT_EQ(other.out, expected) << typed;
  }
}

}  // namespace
}  // namespace purlin::testing
