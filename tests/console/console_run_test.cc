// The console of the built program at a terminal and on pipes whose calls fail: a Ctrl-D, a
// line that fills the record, a wait that is interrupted.
#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/screen_texts.h"

namespace purlin::testing {
namespace {

/// A whole session after the stress question's answer: a table on screen, then the stop.
const std::string after_the_stress_answer = "2\nX\n0\n.01\n.01\n\n4\n";

TEST(ConsoleAtATerminal, ACtrlDIsAnEndOfFileForThatQuestionOnly) {
  // A live terminal has not ended: the question asks again, and the session goes on.
  ProgramResult result =
      run_program({.input = "\x04" "1\n" + after_the_stress_answer, .terminal = true});
  EXPECT_EQ(count_of(result.out, input_error), 1u);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  // Asked again with nothing more typed, the terminal hangs up: that end is for good.
  ProgramResult hung_up =
      run_program(hanging_up({.input = "\x04"}, input_error + line_end + stress_prompt));
  EXPECT_FALSE(hung_up.timed_out);
  EXPECT_EQ(hung_up.err, eof_report);
  EXPECT_EQ(hung_up.exit_status, 1);
}

TEST(ConsoleAtATerminal, ALineOf131CharactersIsStillAnAnswer) {
  // With its line end it fills the record; one character more is too long (F6407).
  ProgramResult result = run_program(
      {.input = "1" + std::string(130, ' ') + "\n" + after_the_stress_answer, .terminal = true});
  EXPECT_EQ(count_of(result.out, input_error), 0u);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
}

TEST(ConsoleOnPipes, AWaitForInputThatFailsIsWaitedAgainOrReadThrough) {
  // The second poll is the first wait for input (the first asks whether the screen is read).
  const std::string answers = "1\n" + after_the_stress_answer;
  const ProgramResult session = run_program({.input = answers});
  for (const char* calls : {"poll:2:EINTR", "poll:2:ENOMEM"}) {
    ProgramResult result = run_program({.input = answers, .failing_calls = calls});
    EXPECT_EQ(result.out, session.out) << calls;
    EXPECT_EQ(result.err, "") << calls;
    EXPECT_EQ(result.exit_status, 0) << calls;
  }
}

}  // namespace
}  // namespace purlin::testing
