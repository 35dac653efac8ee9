// purlin check end to end: the exit status says whether every check holds, the JSON carries what a
// script needs, and the sheet reaches a UTF-8 terminal, a PDF and the printer's bytes alike.
// (tests/reference/check_model.py compares hundreds of checks with an independent model.)
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/program_run.h"

namespace purlin::testing {
namespace {

using Arguments = std::vector<std::string>;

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
    EXPECT_EQ(result.err, "");
  }
}

TEST(CheckCommand, TheJsonHoldsTheCasesTheDeflectionAndTheVerdictInTheUnitsAsked) {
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
    ASSERT_EQ(json["cases"].size(), 2u);
    const nlohmann::json& w = json["cases"][1];
    EXPECT_EQ(w["name"], "G+W");
    EXPECT_EQ(w["term"], "short");
    // 1.5 x 89000 / (4500 x 150 / 115) = 22.744 N/mm2, or 231.9 kg/cm2.
    EXPECT_NEAR(w["fb"].get<double>(), std::string(units) == "si" ? 22.7444 : 231.93, 1e-2);
    EXPECT_NEAR(w["qn"].get<double>(), std::string(units) == "si" ? -1142.616 : -116.514, 1e-2);
    EXPECT_NEAR(json["max_ratio"].get<double>(), 4.58344, 1e-5);
    EXPECT_EQ(json["governing_case"], "G+W");
    EXPECT_FALSE(json["ok"].get<bool>());
    EXPECT_NEAR(json["deflection"]["delta_cm"].get<double>(), 0.40728, 1e-5);
    EXPECT_EQ(json["left_out"][0]["name"], "G+S");
    EXPECT_EQ(result.exit_status, 1);
  }
}

TEST(CheckCommand, TheSheetIsUtf8AtAUtf8Terminal) {
  ProgramResult terminal = run_program({.terminal = true, .locale = "C.UTF-8", .arguments = suction_on_one_rod});
  EXPECT_NE(terminal.out.find("\xe6\xa4\x9c\xe5\xae\x9a\xe8\xa8\x88\xe7\xae\x97\xe6\x9b\xb8"), std::string::npos);
  EXPECT_NE(terminal.out.find("  2396  4.583 NG\n"), std::string::npos);
  EXPECT_EQ(terminal.exit_status, 1);
}

#ifdef PURLIN_PDFTOTEXT
TEST(CheckCommand, APdfFileIsTheSheetTypesetOnOneA4Page) {
  TempDir dir;
  ProgramResult result = run_program({.arguments = with(suction_on_one_rod, {"-o", dir.file("sheet.pdf")})});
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
  dir.write_file("fonts.conf", "<fontconfig><dir>/nonexistent</dir><cachedir>" + dir.file("cache") +
                                   "</cachedir></fontconfig>\n");
  ProgramResult result = run_program({.environment = {{"FONTCONFIG_FILE", dir.file("fonts.conf")}},
                                      .arguments = with(suction_on_one_rod, {"-o", dir.file("sheet.pdf")})});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "purlin: the sheet could not be made: no Japanese monospace font is installed (IPAGothic or "
                        "Noto Sans Mono CJK JP)\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.file("sheet.pdf")));
}

TEST(CheckCommand, SelectByTheCheckNamesTheSectionsThatHold) {
  const Arguments roof = {"select", "--span", "4.5", "--slope", "30", "--dead", "30", "--wind", "-150",
                          "--sag-rods", "1"};
  ProgramResult text = run_program({.arguments = roof});
  EXPECT_TRUE(text.out.starts_with("Sections for which every check holds at 4.50 m (purlins 1 m apart, slope 30, "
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
    EXPECT_EQ(nlohmann::json::parse(alone.out)["max_ratio"], section["max_ratio"]);
    EXPECT_EQ(alone.exit_status, 0);
    break;  // the lightest stands for the rest, which the model checks
  }
  EXPECT_EQ(run_program({.arguments = with(roof, {"--load", "150"})}).exit_status, 2);
}

/// The roof a selection was made for, said in its words, whatever loads and choices it has.
TEST(CheckCommand, SelectByTheCheckSaysTheRoofItWasMadeFor) {
  const struct {
    Arguments roof;
    std::string first_line;
    int status;
  } cases[] = {
      {{"select", "--span", "4.5", "--slope", "30", "--dead", "30", "--snow", "60", "--heavy-snow", "--wind", "-150",
        "--sag-rods", "1", "--stress", "1600", "--no-self-weight"},
       "Sections for which every check holds at 4.50 m (purlins 1 m apart, slope 30, dead load 30 kg/m2, snow 60 "
       "kg/m2 (heavy-snow area), wind -150 kg/m2, 1 sag rod, long-term stress 1600 kg/cm2, deflection L/200, own "
       "weight not counted), lightest first:",
       0},
      {{"select", "--span", "12", "--slope", "30", "--dead", "300", "--snow", "300", "--sag-rods", "2"},
       "No section of the catalogue holds every check at 12.00 m (purlins 1 m apart, slope 30, dead load 300 kg/m2, "
       "snow 300 kg/m2, 2 sag rods, SSC400, deflection L/200, own weight counted).",
       1},
  };
  for (const auto& c : cases) {
    ProgramResult result = run_program({.arguments = c.roof});
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), c.first_line);
    EXPECT_EQ(result.exit_status, c.status);
  }
}

TEST(CheckCommand, TheSheetPrintedIsKeptWhenNoServerTakesItAndItsPdfTakesThePaperAsked) {
  TempDir dir;
  const Arguments check = {"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--stress", "1600"};
  ProgramResult printed = run_program(
      {.environment = no_print_server(dir.path()),
       .arguments = with(check, {"--print", "--format", "json", "-o", dir.file("s.json")})});
  EXPECT_EQ(printed.exit_status, 1);
  const std::vector<std::string> kept = kept_printouts(dir.path());
  ASSERT_EQ(kept.size(), 1u) << printed.err;
  // The printer's records of the sheet shown as text.
  const std::string text = run_program({.arguments = check}).out;
  EXPECT_TRUE(contents_of(kept[0]).starts_with(text.substr(0, text.find('\n')) + "\r\n"));
  EXPECT_EQ(nlohmann::json::parse(dir.read_file("s.json"))["inputs"]["steel"], "table stress 1600");
  ProgramResult letter = run_program({.arguments = with(check, {"--paper", "letter", "-o", dir.file("s.pdf")})});
  EXPECT_EQ(letter.exit_status, 0) << letter.err;
  EXPECT_NE(output_of(std::string(PURLIN_PDFINFO) + " " + dir.file("s.pdf")).find("(letter)"), std::string::npos);
}

}  // namespace
}  // namespace purlin::testing
