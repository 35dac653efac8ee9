// The dialog end to end where a session needs more than its transcript: the console split
// between a terminal and a file. Whole sessions on pipes and on terminals are transcripts in
// tests/golden/sessions (see its README for what each shows).
#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/screen_texts.h"

namespace purlin::testing {
namespace {

TEST(DialogOnTerminal, AScreenSentToAFileGetsTheBytesOfAPipe) {
  // `purlin > table.txt` at a terminal: the console is split, the keyboard still a terminal.
  TempDir dir;
  ProgramResult result = run_program({.input = "1\n2\nH-100\n0\n.01\n.01\n\n4\n",
                                      .terminal = true,
                                      .stdout_path = dir.file("table.txt")});
  EXPECT_EQ(dir.read_file("table.txt"), golden_session("first_table_then_stop.pipe"));
  EXPECT_EQ(result.exit_status, 0);
}

TEST(DialogOnPipes, TheFirstSlopeMayBeFlatButNotNegativeAndAnEmptyMenuAnswerAsksAgain) {
  ProgramResult result = run_program({.input = "1\n2\nX\n-1\n0\n.01\n.01\n\n\n4\n"});
  EXPECT_EQ(count_of(result.out, input_error), 1u);
  EXPECT_EQ(count_of(result.out, menu(true)), 1u);
  EXPECT_EQ(count_of(result.out, " 番号(1･･･3)を選んで下さい。: "), 2u);  // an empty answer is 0
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
}

}  // namespace
}  // namespace purlin::testing
