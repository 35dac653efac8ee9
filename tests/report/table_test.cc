// Whole load tables end to end, compared byte for byte with reference printouts. (The inputs
// whose arithmetic ends the program, and tables without rows, are session transcripts in
// tests/golden/sessions.)
#include <gtest/gtest.h>


#include "support/program_run.h"
#include "support/screen_texts.h"

namespace purlin::testing {
namespace {

/// The answers of one calculation shown on the screen, each on its own line.
std::string answers(const std::string& stress, const std::string& name, const std::string& koubai,
                    const std::string& ix, const std::string& zx) {
  return stress + "\n2\n" + name + "\n" + koubai + "\n" + ix + "\n" + zx + "\n";
}

/// What the split console shows around a table on the screen, taken from the transcript of a
/// session whose table has no rows: everything before the table's heading, and everything
/// after its final new page (the pause answered blank and the menu's 4).
std::string pipes_to_table() {
  const std::string session = golden_session("first_table_then_stop.pipe");
  return session.substr(0, session.find(clear_screen, 1) + clear_screen.size() + line_end.size());
}

std::string pipes_after_table() {
  const std::string session = golden_session("first_table_then_stop.pipe");
  return session.substr(session.rfind(new_page) + new_page.size());
}

struct TableCase {
  const char* golden;
  const char* stress;
  const char* name;
  const char* koubai;
  const char* ix;
  const char* zx;
};

TEST(TableOnScreen, MatchesTheReferencePrintouts) {
  const TableCase cases[] = {
      {"table_1600_25_100_20", "1", "C-100x50x20x2.3", "25", "100", "20"},    // 26 rows
      {"table_1400_0_1000_100", "2", "H-150x75", "0", "1000", "100"},         // 67 rows
      {"table_1600_25_5000_400", "1", "H-300x150", "25", "5000", "400"},      // 111 rows, 3 pages
  };
  for (const TableCase& c : cases) {
    ProgramResult result =
        run_program({.input = answers(c.stress, c.name, c.koubai, c.ix, c.zx) + "\n4\n"});
    EXPECT_EQ(result.out, pipes_to_table() + golden(c.golden) + pipes_after_table()) << c.golden;
    EXPECT_EQ(result.err, "") << c.golden;
    EXPECT_EQ(result.exit_status, 0) << c.golden;
  }
}

TEST(TableOnScreen, AFullNonBlockingPipeLosesNothing) {
  ProgramResult result =
      run_program({.input = answers("1", "H-300x150", "25", "5000", "400") + "\n4\n",
                   .slow_nonblocking_reader_ms = 300});
  EXPECT_EQ(result.out,
            pipes_to_table() + golden("table_1600_25_5000_400") + pipes_after_table());
  EXPECT_EQ(result.exit_status, 0);
}

TEST(TableOnScreen, TheTerminalShowsTheSameTable) {
  ProgramResult result = run_program(
      {.input = answers("1", "H-300x150", "25", "5000", "400") + "\n4\n", .terminal = true});
  const std::string table = terminal_clear_screen + "\r\n" + golden("table_1600_25_5000_400") + line_end + pause_text;
  EXPECT_NE(result.out.find(table), std::string::npos);
  EXPECT_EQ(result.exit_status, 0);
}

TEST(TableOnScreen, ALongTableStartsEachPageWithTheWholeHeading) {
  ProgramResult result =
      run_program({.input = answers("1", "H-300x150", "25", "5000", "400") + "\n4\n"});
  const std::string& table = result.out;
  // 111 rows on pages of 40, 40 and 31: each new page starts with the whole heading.
  EXPECT_EQ(count_of(table, new_page), 3u);
  EXPECT_NE(table.find("  4.90    3925    3532    2355    1962    1766    1570    1177    2198"
                       "    3297\r\n\r\n\f\b \r\r\n                      *****"),
            std::string::npos);
  EXPECT_NE(table.find(" 12.00     267     240     160     133     120     106      80     366"
                       "     549\r\n\f\b \r"),
            std::string::npos);
}

TEST(TableOnScreen, LoadsBeyond32BitsAreTooWideForTheirFieldsAndNeverWrap) {
  // Zx typed in mm3 rather than cm3: the bending loads are some 4.3E9 kg/m2. Cut to 32 bits they
  // would read 25600 and 38400, a plausible load.
  ProgramResult slip = run_program({.input = answers("1", "W", "25", "100", "3.25115E7") + "\n4\n"});
  EXPECT_NE(slip.out.find("\r\n  1.00    9235    8312    5541    4617    4156    3694    2770  ******  ******\r\n"),
            std::string::npos);
  EXPECT_EQ(slip.exit_status, 0);
  // Deflection loads beyond 32 bits: the stop test sees them as the large loads they are, so
  // the table has every row rather than none.
  ProgramResult stiff = run_program({.input = answers("1", "X", "0", "1E8", "100") + "\n4\n"});
  EXPECT_NE(stiff.out.find("\r\n  1.00  ******  ******  ******  ******  ******  ******  ******   12800   19200\r\n"),
            std::string::npos);
  EXPECT_NE(stiff.out.find("\r\n 12.00  "), std::string::npos);
  EXPECT_EQ(stiff.exit_status, 0);
}

}  // namespace
}  // namespace purlin::testing
