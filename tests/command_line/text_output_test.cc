// The commands' text in the locale's character set, to a pipe, a file and a terminal alike: UTF-8
// with LF at a UTF-8 locale, Shift-JIS otherwise, --encoding over either; the printer's records
// (--format report) and the printouts stay what they were.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/program_run.h"
#include "support/utf8_text.h"

namespace purlin::testing {
namespace {

using Arguments = std::vector<std::string>;

/// The printer's records read as a person reads them, as a line printer would leave them on
/// paper: a line for each CR LF, a form feed for each new page (FF BS blank CR), and no page
/// for the feed that ends the report.
std::string lines_and_pages(std::string records) {
  std::string text;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records.compare(i, 4, "\f\b \r") == 0) {
      text += '\f';
      i += 3;
    } else if (records.compare(i, 2, "\r\n") == 0) {
      text += '\n';
      ++i;
    } else {
      text += records[i];
    }
  }
  while (text.ends_with("\n") && text.find('\f') != std::string::npos &&
         text.find_first_not_of('\n', text.rfind('\f') + 1) == std::string::npos)
    text.pop_back();
  if (text.ends_with("\f")) text.pop_back();
  return text;
}

const Arguments long_table = {"table", "--slope", "25", "--ix", "1000", "--zx", "200"};  // 68 rows, 2 pages
const Arguments suction = {"check", "--section", "C-150x50x20x2.3", "--span", "4.5", "--slope", "30",
                           "--dead", "30", "--wind", "-150", "--sag-rods", "1"};

// 母屋 in the table's heading, in each character set.
const std::string moya_sjis = "\x95\xea\x89\xae";
const std::string moya_utf8 = "\xe6\xaf\x8d\xe5\xb1\x8b";

TEST(TextOutput, ATableIsItsReportsLinesAndPagesInTheLocalesCharacterSet) {
  const std::string records = run_program({.arguments = with(long_table, {"--format", "report"})}).out;
  const std::string sjis_text = lines_and_pages(records);
  ASSERT_EQ(count_of(sjis_text, "\f"), 1u);  // two pages, separated
  const std::string first_row = "\n  1.00   92357   83121   55414   46178   41560   36943   27707   26387   39581\n";
  const std::string page_turn = "\n\f\n";
  const std::string last_row = "\n  7.70     202     182     121     101      91      80      60     445     667\n";
  struct Case {
    const char* what;
    ProgramRun run;
    std::string expected;
  } cases[] = {
      {"a UTF-8 pipe", {.locale = "C.UTF-8", .arguments = long_table}, utf8_of(sjis_text)},
      {"a C pipe", {.locale = "C", .arguments = long_table}, sjis_text},
      {"shift-jis asked at UTF-8", {.locale = "C.UTF-8", .arguments = with(long_table, {"--encoding", "shift-jis"})},
       sjis_text},
      {"utf-8 asked at C", {.locale = "C", .arguments = with(long_table, {"--encoding", "utf-8"})}, utf8_of(sjis_text)},
      {"a UTF-8 terminal", {.terminal = true, .locale = "C.UTF-8", .arguments = long_table}, utf8_of(sjis_text)},
  };
  for (const Case& c : cases) {
    ProgramResult result = run_program(c.run);
    EXPECT_EQ(result.out, c.expected) << c.what;
    EXPECT_EQ(result.err, "") << c.what;
    EXPECT_EQ(result.exit_status, 0) << c.what;
    EXPECT_EQ(result.out.find('\r'), std::string::npos) << c.what;
    EXPECT_EQ(result.out.find('\b'), std::string::npos) << c.what;
    EXPECT_NE(result.out.find(first_row), std::string::npos) << c.what;
    EXPECT_NE(result.out.find(page_turn), std::string::npos) << c.what;
    EXPECT_TRUE(result.out.ends_with(last_row)) << c.what;
  }
  // The heading's exact bytes, in each set.
  EXPECT_TRUE(sjis_text.starts_with(std::string(22, ' ') + "***** \x82\xe0\x82\xe2\x81i" + moya_sjis + "\x81j"));
  EXPECT_TRUE(utf8_of(sjis_text).starts_with(std::string(22, ' ') + "***** " + u8(u8"もや（") + moya_utf8 + u8(u8"）")));
}

TEST(TextOutput, AShiftJisFileAtAUtf8LocaleIsTheTextAskedAndTheReportStaysThePrintersRecords) {
  TempDir dir;
  const std::string records = run_program({.arguments = small_report}).out;
  ASSERT_NE(records.find("\r\n"), std::string::npos);
  ProgramResult sjis = run_program(
      {.locale = "C.UTF-8", .arguments = with(small_table, {"--encoding", "shift-jis", "-o", dir.file("t.txt")})});
  EXPECT_EQ(sjis.exit_status, 0) << sjis.err;
  EXPECT_EQ(dir.read_file("t.txt"), lines_and_pages(records));
  ProgramResult utf8 = run_program({.locale = "C.UTF-8", .arguments = with(small_table, {"-o", dir.file("u.txt")})});
  EXPECT_EQ(utf8.exit_status, 0) << utf8.err;
  EXPECT_EQ(dir.read_file("u.txt"), utf8_of(lines_and_pages(records)));
  // --format report: the same records through a UTF-8 pipe and into a file, whatever the locale.
  EXPECT_EQ(run_program({.locale = "C.UTF-8", .arguments = small_report}).out, records);
  run_program({.locale = "C.UTF-8", .arguments = with(small_report, {"-o", dir.file("r.prn")})});
  EXPECT_EQ(dir.read_file("r.prn"), records);
  // On a UTF-8 terminal the records are shown as that terminal reads them: in UTF-8.
  EXPECT_EQ(run_program({.terminal = true, .locale = "C.UTF-8", .arguments = small_report}).out, utf8_of(records));
}

TEST(TextOutput, TheSheetIsTextInTheLocalesCharacterSetAndItsPrintoutTheRecords) {
  TempDir dir;
  ProgramResult c_pipe = run_program({.locale = "C", .arguments = suction});
  ProgramResult utf8_pipe = run_program({.locale = "C.UTF-8", .arguments = suction});
  EXPECT_EQ(c_pipe.exit_status, 1);  // the check does not hold
  EXPECT_NE(c_pipe.out.find("\x8c\x9f\x92\xe8\x8c\x76\x8e\x5a\x8f\x91"), std::string::npos);  // 検定計算書
  EXPECT_NE(c_pipe.out.find("  2396  4.583 NG\n"), std::string::npos);
  EXPECT_EQ(c_pipe.out.find('\r'), std::string::npos);
  // A UTF-8 pipe gets what a UTF-8 terminal shows, the powers as UTF-8 has them (L²).
  EXPECT_EQ(utf8_pipe.out, run_program({.terminal = true, .locale = "C.UTF-8", .arguments = suction}).out);
  EXPECT_EQ(utf8_pipe.out.find('\r'), std::string::npos);
  EXPECT_NE(utf8_pipe.out.find(u8(u8"検定計算書")), std::string::npos);
  EXPECT_EQ(utf8_pipe.err, "");
  // A Shift-JIS file asked for at a UTF-8 locale is the C locale's text.
  run_program({.locale = "C.UTF-8", .arguments = with(suction, {"--encoding", "shift-jis", "-o", dir.file("s.txt")})});
  EXPECT_EQ(dir.read_file("s.txt"), c_pipe.out);
  // Printed, the sheet is the printer's records, kept as such when no server takes it.
  ProgramResult printed = run_program({.environment = no_print_server(dir.path()), .locale = "C.UTF-8",
                                       .arguments = with(suction, {"--print"})});
  const std::vector<std::string> kept = kept_printouts(dir.path());
  ASSERT_EQ(kept.size(), 1u) << printed.err;
  const std::string records = contents_of(kept[0]);
  EXPECT_NE(records.find("  2396  4.583 NG\r\n"), std::string::npos);
  EXPECT_EQ(lines_and_pages(records), c_pipe.out);
}

TEST(TextOutput, AnotherLocalesTerminalIsToldOnceThatJapaneseComesAsShiftJis) {
  const std::string notice =
      "purlin: this locale's character set is neither UTF-8 nor Shift-JIS, so the Japanese text is written as "
      "Shift-JIS; to read it, run at a UTF-8 locale (LANG=C.UTF-8)\n";
  const std::string sjis_text = run_program({.locale = "C", .arguments = small_table}).out;
  ProgramResult c_terminal = run_program({.terminal = true, .locale = "C", .arguments = small_table});
  EXPECT_EQ(c_terminal.out, sjis_text);
  EXPECT_EQ(c_terminal.err, notice);
  EXPECT_EQ(c_terminal.exit_status, 0);
  ProgramResult sheet = run_program({.terminal = true, .locale = "C", .arguments = suction});
  EXPECT_EQ(sheet.err, notice);
  struct Quiet {
    const char* what;
    ProgramRun run;
  } quiet[] = {
      {"a pipe", {.locale = "C", .arguments = small_table}},
      {"a Shift-JIS locale", {.terminal = true, .locale = "ja_JP.SJIS", .arguments = small_table}},
      {"Shift-JIS asked", {.terminal = true, .locale = "C", .arguments = with(small_table, {"--encoding", "shift-jis"})}},
      {"the printer's records", {.terminal = true, .locale = "C", .arguments = small_report}},
      {"no Japanese", {.terminal = true, .locale = "C", .arguments = {"sections"}}},
  };
  for (const Quiet& q : quiet) EXPECT_EQ(run_program(q.run).err, "") << q.what;
}

TEST(TextOutput, EncodingIsOnlyForText) {

  const std::pair<Arguments, std::string> cases[] = {
      {with(small_table, {"--encoding", "latin1"}),
       "purlin: option --encoding takes utf-8 or shift-jis (the character set of the text), not 'latin1'"},
      {with(small_table, {"--encoding", "utf-8", "--format", "csv"}),
       "purlin: option --encoding would have no effect: it is the character set of --format text"},
      {with(small_report, {"--encoding", "utf-8"}),
       "purlin: option --encoding would have no effect: it is the character set of --format text"},
      {with(small_table, {"--encoding", "utf-8", "-o", "t.pdf"}),
       "purlin: option --encoding would have no effect: a .pdf file is typeset"},
      {with(suction, {"--encoding", "utf-8", "--print"}),
       "purlin: option --encoding would have no effect: --print sends the sheet"},
  };
  for (const auto& [arguments, error] : cases) {
    ProgramResult result = run_program({.arguments = arguments});
    EXPECT_EQ(result.out, "") << error;
    EXPECT_EQ(result.err, error + "\nTry 'purlin " + arguments[0] + " --help'.\n");
    EXPECT_EQ(result.exit_status, 2) << error;
  }
}

}  // namespace
}  // namespace purlin::testing

namespace purlin::testing {
namespace {

/// The lines of `text` that are rows: a span, then nine loads.
std::vector<std::string> row_lines_of(const std::string& text, const std::string& line_end) {
  std::vector<std::string> rows;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(line_end, start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.size() > 6 && line[3] == '.' && std::isdigit(static_cast<unsigned char>(line[5]))) rows.push_back(line);
    start = end + line_end.size();
  }
  return rows;
}

TEST(TableTo, EveryRowToTheSpanAskedWhateverTheStopRuleInEveryFormat) {
  const Arguments roof = {"table", "--section", "C-150x50x20x2.3", "--slope", "30", "--spacing", "1.2"};
  // The stop rule ends this table at 4.30 m, before the 5 m asked for.
  const std::vector<std::string> stopped = row_lines_of(run_program({.arguments = roof}).out, "\n");
  ASSERT_EQ(stopped.size(), 34u);
  EXPECT_TRUE(stopped.back().starts_with("  4.30 "));
  // L/600 at 5 m: 210 cm4 x 2 100 000 x 76.8 / 500^3 / 600 = 0.4516 kg/cm, 45.16 kg/m, over
  // cos 0.9578 and 1.2 m: 39 kg/m2.
  const std::string row_5 = "  5.00     130     117      78      65      58      52      39     124     187";
  for (const char* to : {"5", "4.95"}) {  // a span between rows is the next longer row's
    const std::vector<std::string> text = row_lines_of(run_program({.arguments = with(roof, {"--to", to})}).out, "\n");
    ASSERT_EQ(text.size(), 41u) << to;
    EXPECT_EQ(std::vector<std::string>(text.begin(), text.begin() + 34), stopped) << to;
    EXPECT_EQ(text.back(), row_5) << to;
  }
  const std::string csv = run_program({.arguments = with(roof, {"--to", "5", "--format", "csv"})}).out;
  EXPECT_TRUE(csv.ends_with("\r\n4.90,139,125,83,69,62,55,41,129,194\r\n5.00,130,117,78,65,58,52,39,124,187\r\n"));
  const std::string json = run_program({.arguments = with(roof, {"--to", "5", "--format", "json"})}).out;
  EXPECT_EQ(count_of(json, "\"span_m\""), 41u);
  EXPECT_NE(json.find("\"span_m\": 5.0,\n      \"L/180\": 130,"), std::string::npos);
  // A table shorter than its stop rule: one row.
  EXPECT_EQ(row_lines_of(run_program({.arguments = with(small_table, {"--to", "1"})}).out, "\n").size(), 1u);
  ProgramResult beyond = run_program({.arguments = with(roof, {"--to", "12.5"})});
  EXPECT_EQ(beyond.err, "purlin: option --to takes a number from 1 to 12 (the last span of the table, m), not "
                        "'12.5'\nTry 'purlin table --help'.\n");
  EXPECT_EQ(beyond.exit_status, 2);
}

}  // namespace
}  // namespace purlin::testing
