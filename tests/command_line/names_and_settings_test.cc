// Names and settings end to end: one value however it is written, the section name under each
// locale, the names of kept printouts, and the system's paper setting and PURLIN_PRINT.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/program_run.h"
#include "support/utf8_text.h"

namespace purlin::testing {
namespace {

using Arguments = std::vector<std::string>;

const Arguments& table = small_table;

TEST(NamesAndSettings, AValueIsTheSameHoweverItIsWritten) {
  const struct {
    Arguments written;
    Arguments plainly;
  } cases[] = {
      {{"table", "--stress", "1600.0", "--slope", "25", "--ix", "100", "--zx", "20"},
       {"table", "--stress", "1600", "--slope", "25", "--ix", "100", "--zx", "20"}},
      {{"table", "--stress", "137.30", "--units", "si", "--slope", "25", "--ix", "100", "--zx", "20"},
       {"table", "--stress", "137.3", "--units", "si", "--slope", "25", "--ix", "100", "--zx", "20"}},
      {{"table", "--slope", "", "--ix", "100", "--zx", "20"}, {"table", "--slope", "0", "--ix", "100", "--zx", "20"}},
      {{"table", "--slope=25", "--ix=100", "--zx=20"}, table},
      {with(table, {"--"}), table},
      {{"table", "--slope", "25", "--ix", "100.", "--zx", "2E1"}, table},
  };
  for (const auto& c : cases) {
    ProgramResult written = run_program({.arguments = c.written});
    EXPECT_EQ(written.err, "") << c.written[2];
    EXPECT_EQ(written.exit_status, 0);
    EXPECT_EQ(written.out, run_program({.arguments = c.plainly}).out) << c.written[2];
  }
}

/// The name as the heading holds it in Shift-JIS, and as the JSON gives it back.
TEST(NamesAndSettings, TheSectionNameIsReadAsTheLocaleWritesIt) {
  const struct {
    std::string locale;
    std::string typed;
    std::string heading_bytes;  // Shift-JIS
    std::string json_name;      // UTF-8
  } cases[] = {
      // At a UTF-8 locale the JSON holds the name as typed: the wave dash stays U+301C, though
      // code page 932 would give it back as the full-width tilde.
      {"C.UTF-8", u8(u8"屋根〜①"), "\x89\xae\x8d\xaa\x81\x60\x87\x40", u8(u8"屋根〜①")},
      {"C.UTF-8", "C-100", "C-100", "C-100"},
      // The geta mark typed is a character like any other, not one code page 932 lacks.
      {"C.UTF-8", u8(u8"〓"), "\x81\xac", u8(u8"〓")},
      // At any other locale it is the Shift-JIS it must be.
      {"C", "\x89\xae\x8d\xaa", "\x89\xae\x8d\xaa", u8(u8"屋根")},
      {"C", "\xb1\xb2", "\xb1\xb2", u8(u8"ｱｲ")},
  };
  for (const auto& c : cases) {
    ProgramResult report = run_program({.locale = c.locale, .arguments = with(small_report, {"--name", c.typed})});
    EXPECT_EQ(report.exit_status, 0) << report.err;
    const std::string heading = std::string(4, ' ') + "\x82\xcd\x82\xe8\x82\xcc\x8e\xed\x97\xde\x81\x46";  // はりの種類：
    EXPECT_NE(report.out.find(heading + c.heading_bytes + " "), std::string::npos) << c.json_name;
    ProgramResult json =
        run_program({.locale = c.locale, .arguments = with(table, {"--name", c.typed, "--format", "json"})});
    EXPECT_EQ(nlohmann::json::parse(json.out)["inputs"]["name"], c.json_name);
  }
}

TEST(NamesAndSettings, ANameThatBeginsAsAFormulaIsACsvTextCell) {
  // A spreadsheet runs a cell that begins with =, +, - or @: an apostrophe before it keeps it text.
  const std::pair<std::string, std::string> cases[] = {
      {"=cmd|' /C calc'!A0", "name,'=cmd|' /C calc'!A0,\r\n"},
      {"+1", "name,'+1,\r\n"},
      {"-1", "name,'-1,\r\n"},
      {"@SUM(A1)", "name,'@SUM(A1),\r\n"},
      {"=a,b", "name,\"'=a,b\",\r\n"},
      {"C-100x50x20x2.3", "name,C-100x50x20x2.3,\r\n"},
  };
  for (const auto& [name, line] : cases) {
    ProgramResult csv = run_program({.arguments = with(table, {"--name", name, "--format", "csv"})});
    EXPECT_EQ(csv.out.substr(csv.out.find("\r\n") + 2, line.size()), line) << name;
    // The JSON and the heading give the name as it is.
    ProgramResult json = run_program({.arguments = with(table, {"--name", name, "--format", "json"})});
    EXPECT_EQ(nlohmann::json::parse(json.out)["inputs"]["name"], name);
  }
}

TEST(NamesAndSettings, ANameWithACharacterEitherSideCannotHoldIsRefusedWhateverItsFormat) {
  // Every character is tested: a 〓 typed before one that Shift-JIS cannot hold, or before a byte
  // that is no UTF-8, is no way past the test.
  const struct {
    std::string locale, name;
  } cases[] = {
      {"C.UTF-8", u8(u8"屋根한")},  // the last is Hangul
      {"C.UTF-8", u8(u8"〓梁😀")},
      {"C.UTF-8", u8(u8"〓") + "\xff"},
      {"C", "\x89\xae\xf0\x40"},  // 屋 and a user-defined character, which Unicode lacks
  };
  for (const auto& c : cases) {
    for (const char* format : {"report", "json", "csv"}) {
      ProgramResult result = run_program({.locale = c.locale, .arguments = with(table, {"--name", c.name, "--format", format})});
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "purlin: option --name takes a text of at most 30 columns, without control characters, "
                            "that Shift-JIS can hold, not '" + c.name + "'\nTry 'purlin table --help'.\n");
      EXPECT_EQ(result.exit_status, 2) << format;
    }
  }
}

TEST(NamesAndSettings, AKeptPrintoutsNameIsSafeAndItsNoticeQuotedWhereItMustBe) {
  const struct {
    std::string name;
    std::string folder;  // of the data home
    std::string file_ending;
    bool quoted;
  } cases[] = {
      {"C-100x50x20x2.3", "home", "-C-100x50x20x2.3.prn", false},
      {"x'y/z*..", "home", "-x_y_z_...prn", false},
      {"\x89\xae\x8d\xaa", "home", "-______.prn", false},  // each byte of its UTF-8
      {"", "home", "-purlin.prn", false},
      {"a b", "my home", "-a_b.prn", true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string data_home = dir.file(c.folder);
    ProgramResult result = run_program(
        {.environment = no_print_server(data_home),
         .arguments = with(table, {"--name", c.name, "--print"})});
    const std::vector<std::string> kept = kept_printouts(data_home);
    ASSERT_EQ(kept.size(), 1u) << c.name;
    EXPECT_TRUE(kept[0].ends_with(c.file_ending)) << kept[0];
    EXPECT_TRUE(result.err.ends_with("; it is kept in " + (c.quoted ? "'" + kept[0] + "'" : kept[0]) + "\n"))
        << result.err;
    EXPECT_EQ(result.exit_status, 1);
  }
  // A quote in the path, quoted as the shell reads it back.
  TempDir dir;
  ProgramResult result = run_program(
      {.environment = no_print_server(dir.file("it's")),
       .arguments = with(table, {"--print"})});
  const std::vector<std::string> kept = names_in(dir.file("it's/purlin/unprinted"));  // a name, to quote the path
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(result.err.ends_with("; it is kept in '" + dir.path() + "/it'\\''s/purlin/unprinted/" + kept[0] +
                                   "'\n"))
      << result.err;
}

TEST(NamesAndSettings, APaperSettingNoPaperAnswersToIsA4WithAWarning) {
  const struct {
    std::string papersize;
    std::string warning;  // the setting as the warning shows it; "-": none
    std::string page;
  } cases[] = {
      {"", "''", "A4"},
      {"b5x", "'b5x'", "A4"},
      {"\x1b[2J", "'\\e[2J'", "A4"},
      {"letter", "-", "letter"},
      {"a4", "-", "A4"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ProgramResult result = run_program(
        {.environment = {{"PAPERSIZE", c.papersize}}, .arguments = with(table, {"-o", dir.file("t.pdf")})});
    EXPECT_EQ(result.err, c.warning == "-" ? ""
                                           : "purlin: the system's paper setting (PAPERSIZE or /etc/papersize) " +
                                                 c.warning + " names no paper the system knows; A4 is used\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(output_of(std::string(PURLIN_PDFINFO) + " " + dir.file("t.pdf")).find("(" + c.page + ")"),
              std::string::npos)
        << c.papersize;
  }
}

TEST(NamesAndSettings, APdfPrintoutWithNoServerIsKeptAsThePdf) {
  TempDir dir;
  std::vector<std::pair<std::string, std::string>> environment = no_print_server(dir.path());
  environment.emplace_back("PURLIN_PRINT", "pdf");
  ProgramResult result = run_program({.environment = environment, .arguments = with(table, {"--print"})});
  const std::vector<std::string> kept = kept_printouts(dir.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].ends_with("-purlin.pdf")) << kept[0];
  EXPECT_TRUE(contents_of(kept[0]).starts_with("%PDF-"));
  EXPECT_EQ(result.exit_status, 1);
}

}  // namespace
}  // namespace purlin::testing
