// The dialog end to end: answers on standard input, the exact bytes of standard output and
// standard error, and the exit status, on pipes (a split console) and on a pseudo-terminal
// (the shared console).
#include <gtest/gtest.h>

#include "e2e/program_run.h"
#include "e2e/screen_texts.h"

namespace purlin::testing {
namespace {

// Runs the whole program on a fixed string of answers and compares its output, its error report
// and its exit status with texts put together from shared screen pieces. The expected text follows
// the dialog in order, so an answer added or dropped shifts what comes after it. Pipe runs are
// compared byte for byte; on the pseudo-terminal the same kind of text first passes through
// terminal_bytes. The two consoles also join prompts and messages differently, so a text built for
// one does not fit the other.
ProgramResult on_pipes(const std::string& input) { return run_program({.input = input}); }
ProgramResult on_terminal(const std::string& input) {
  return run_program({.input = input, .terminal = true});
}

/// A table that ends before its first row: only the heading and the new page.
std::string empty_table(const std::string& name, const std::string& koubai, const std::string& ix,
                        const std::string& zx, int stress = 1) {
  // Callers pass the numbers as finished seven-character fields, "  2.500" for an answer of 2.5,
  // so the tests check padding as well as value.
  return page_heading(name, koubai, ix, zx, stress) + new_page;
}

/// On the terminal: the questions answered "1", "2", "H-100", "0", ".01", ".01" and the pause
/// answered blank, up to the first menu prompt.
const std::string terminal_first_answers = "1\n2\nH-100\n0\n.01\n.01\n\n";
std::string terminal_to_first_menu() {
  // Here a prompt follows the last one after a bare "\r\n", without the leading blank that pipes
  // show. Tests append what follows the first menu, so their own answers must start with a menu
  // choice.
  return start_screen() + "\r\n" + print_question + "\r\n" + print_prompt + "\r\n" + name_prompt +
         "\r\n" + slope_prompt + "\r\n" + ix_prompt + "\r\n" + zx_prompt + clear_screen + "\r\n" +
         empty_table("H-100", "   .000", "    .01", "    .01") + line_end + pause_text +
         clear_screen + menu(true);
}

TEST(DialogOnTerminal, StressQuestionRejectsAndAsksAgain) {
  // All digits, but longer than the 131 characters a typed line may have, so it fails as a read
  // and not as a wrong number.
  const std::string long_line(140, '1');
  ProgramResult result = on_terminal("x\n3\n\n" + long_line + "\n1\nx\n");
  const std::string again = "\r\n" + stress_prompt;
  // A failed read leaves its line end owed: two empty lines before the message.
  const std::string failed = "\r\n\r\n" + input_error + again;
  // In order: x fails, 3 and the empty line are read but rejected, the long line fails, and 1 is
  // accepted. The last x meets the print question, which does not ask again after a failed read
  // but ends the program.
  EXPECT_EQ(result.out, terminal_bytes(start_screen() + failed + wrong_number + again + wrong_number + again +
                            failed + "\r\n" + print_question + "\r\n" + print_prompt + line_end));
  EXPECT_EQ(result.err,
            "\r\nrun-time error F6101: READ(CON)\r\n- the answer is not a whole number\r\n");
  EXPECT_EQ(result.exit_status, 1);
}

TEST(DialogOnPipes, AFailedFieldLeavesTheRestOfItsLineForTheNextQuestion) {
  ProgramResult result = on_pipes("x\n3\n\n1\nx\n");
  const std::string again = "\r\n" + stress_prompt;
  // On a split console the record after a prompt continues the prompt's line, its
  // carriage-control blank written as text.
  const std::string rejected = " " + wrong_number + again;
  // Three rejections for two bad lines after the x: the failed read consumes only its field, so
  // the empty rest of that line is the next answer, followed by 3 and the empty line.
  EXPECT_EQ(result.out, start_screen() + " \r\n" + input_error + again + rejected + rejected +
                            rejected + " \r\n" + print_question + "\r\n" + print_prompt +
                            line_end);
  EXPECT_EQ(result.err,
            "\r\nrun-time error F6101: READ(CON)\r\n- the answer is not a whole number\r\n");
  EXPECT_EQ(result.exit_status, 1);
}

TEST(DialogOnTerminal, PrintChoiceOutOfRangeAsksAgainWithoutMessage) {
  ProgramResult result = on_terminal("1\n3\n0\n1#\n");
  const std::string question = "\r\n" + print_question + "\r\n" + print_prompt;
  // The question stands three times: asked first, then again after 3 and after 0. The answer 1#
  // names base 1, which is no valid base, and ends the program.
  EXPECT_EQ(result.out, terminal_bytes(start_screen() + question + question + question + line_end));
  EXPECT_EQ(result.err,
            "\r\nrun-time error F6303: READ(CON)\r\n- the base before # is not 0 or 2 to 36\r\n");
  EXPECT_EQ(result.exit_status, 1);
}

TEST(DialogOnTerminal, FirstTableOnScreenThenStop) {
  ProgramResult result = on_terminal(terminal_first_answers + "4\n");
  EXPECT_EQ(result.out, terminal_bytes(terminal_to_first_menu() + stop_text));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
}

TEST(DialogOnTerminal, MenuChoiceOneAsksForNewSectionValues) {
  // After menu choice 1, 0 is refused and x fails for the first value, then .02 passes; -3 is
  // refused for the second, then .02 passes. Name and slope are not asked for and keep their first
  // answers.
  ProgramResult result = on_terminal(terminal_first_answers + "1\n0\nx\n.02\n-3\n.02\n\n4\n");
  const std::string new_ix = "\r\n" + new_ix_prompt;
  const std::string new_zx = "\r\n" + new_zx_prompt;
  EXPECT_EQ(result.out, terminal_bytes(terminal_to_first_menu() + new_ix + wrong_data + "\r\n" + new_ix +
                            "\r\n" + input_error + "\r\n" + new_ix + new_zx + wrong_data +
                            "\r\n" + new_zx + clear_screen + "\r\n" +
                            empty_table("H-100", "   .000", "    .02", "    .02") + line_end +
                            pause_text + clear_screen + menu(true) + stop_text));
  EXPECT_EQ(result.exit_status, 0);
}

TEST(DialogOnTerminal, MenuChoiceTwoRejectsAFlatOrNegativeSlope) {
  // The first slope question took 0, but this one refuses it. The refused 0 and -1 and the failed
  // Ctrl-Z read share one message; only the failed read puts an extra "\r\n" before it.
  ProgramResult result = on_terminal(terminal_first_answers + "2\n0\n-1\n\x1a\n2.5\n\n4\n");
  const std::string slope = "\r\n" + slope_prompt;
  EXPECT_EQ(result.out, terminal_bytes(terminal_to_first_menu() + slope + input_error + "\r\n" + slope +
                            input_error + "\r\n" + slope + "\r\n" + input_error + "\r\n" +
                            slope + clear_screen + "\r\n" +
                            empty_table("H-100", "  2.500", "    .01", "    .01") + line_end +
                            pause_text + clear_screen + menu(true) + stop_text));
  EXPECT_EQ(result.exit_status, 0);
}

TEST(DialogOnTerminal, MenuShowsAgainOutOfRangeAndStartsAnewOnThree) {
  // 5 and #5 both read as numbers outside the menu's range. After 3 the answers start over: stress
  // 2, table on screen, an empty name. menu(true) is the menu after a clear screen, menu(false)
  // one repeated below the last.
  ProgramResult result =
      on_terminal(terminal_first_answers + "5\n#5\n3\n2\n2\n\n0\n.01\n.01\n\n4\n");
  EXPECT_EQ(result.out, terminal_bytes(terminal_to_first_menu() + menu(false) + menu(false) + start_screen() +
                            "\r\n" + print_question + "\r\n" + print_prompt + "\r\n" +
                            name_prompt + "\r\n" + slope_prompt + "\r\n" + ix_prompt + "\r\n" +
                            zx_prompt + clear_screen + "\r\n" +
                            empty_table("", "   .000", "    .01", "    .01", 2) + line_end +
                            pause_text + clear_screen + menu(true) + stop_text));
  EXPECT_EQ(result.exit_status, 0);
}

TEST(DialogOnTerminal, MenuFailuresEndWithTheirReports) {
  const std::pair<std::string, std::string> cases[] = {
      {"##", "\r\nrun-time error F6302: READ(CON)\r\n- the answer has a second base mark #\r\n"},
      {"x", "\r\nrun-time error F6101: READ(CON)\r\n- the answer is not a whole number\r\n"},
      {"\x1a", eof_report},
  };
  // Unlike the slope question, the menu gives no second chance after a failed read, not even for
  // Ctrl-Z.
  for (const auto& [answer, report] : cases) {
    ProgramResult result = on_terminal(terminal_first_answers + answer + "\n");
    EXPECT_EQ(result.out, terminal_bytes(terminal_to_first_menu() + line_end)) << answer;
    EXPECT_EQ(result.err, report) << answer;
    EXPECT_EQ(result.exit_status, 1) << answer;
  }
}

TEST(DialogOnTerminal, AScreenSentToAFileGetsTheBytesOfAPipe) {
  // `purlin > table.txt` at a terminal: the console is split, the keyboard still a terminal.
  TempDir dir;
  ProgramResult result = run_program({.input = "1\n2\nH-100\n0\n.01\n.01\n\n4\n",
                                      .terminal = true,
                                      .stdout_path = dir.file("table.txt")});
  // These are the answers of terminal_first_answers and a 4, yet the file is compared without
  // terminal_bytes: where the output goes decides its form, not the keyboard.
  EXPECT_EQ(dir.read_file("table.txt"), golden_session("first_table_then_stop.pipe"));
  EXPECT_EQ(result.exit_status, 0);
}

TEST(DialogOnPipes, NameQuestionAtEndOfInputReports) {
  // The input ends just before the name, and this question reports the first end of input it
  // meets.
  ProgramResult result = on_pipes("1\n2\n");
  EXPECT_EQ(result.out, start_screen() + " \r\n" + print_question + "\r\n" + print_prompt +
                            " \r\n" + name_prompt + line_end);
  EXPECT_EQ(result.err, eof_report);
  EXPECT_EQ(result.exit_status, 1);
}

TEST(DialogOnPipes, InputEndedForGoodIsAnsweredOnceThenReported) {
  // N is the last answer, so the slope question meets the end twice: the first counts as a bad
  // answer and is asked again, the second ends the program. The "\r\n" line ends must not become
  // part of the answers.
  ProgramResult result = on_pipes("1\r\n2\r\nN\r\n");
  EXPECT_EQ(result.out, start_screen() + " \r\n" + print_question + "\r\n" + print_prompt +
                            " \r\n" + name_prompt + " \r\n" + slope_prompt + " " + input_error +
                            "\r\n\r\n" + slope_prompt + line_end);
  EXPECT_EQ(result.err, eof_report);
  EXPECT_EQ(result.exit_status, 1);
}

TEST(DialogOnPipes, EmptyInputEndsAtTheStressQuestion) {
  ProgramResult result = on_pipes("");
  EXPECT_EQ(result.out, start_screen() + " \r\n" + input_error + "\r\n" + stress_prompt + line_end);
  EXPECT_EQ(result.err, eof_report);
  EXPECT_EQ(result.exit_status, 1);
}

}  // namespace
}  // namespace purlin::testing
