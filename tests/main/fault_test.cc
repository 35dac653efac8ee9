// Faults end to end: full and closed output, input that ends anywhere, over-long lines, odd
// bytes and extreme numbers. Every run must end in bounded time with the report or message
// it is due.
#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/screen_texts.h"
#include "support/utf8_text.h"

namespace purlin::testing {
namespace {

/// A whole session: a table on screen, menu 1 with new values, menu 2 with a new slope, stop.
const std::vector<std::string> session_lines = {
    "1", "2", "X", "0", ".01", ".01", "", "1", ".02", ".02", "", "2", "5", "", "4"};

std::string first_lines(std::size_t count) {
  std::string input;
  for (std::size_t i = 0; i < count; ++i) input += session_lines[i] + "\n";
  return input;
}

TEST(Faults, InputEndingAtAnyQuestionOrPauseEndsWithTheReport) {
  for (std::size_t count = 0; count + 1 < session_lines.size(); ++count) {
    ProgramResult result = run_program({.input = first_lines(count), .timeout_ms = 10000});
    EXPECT_FALSE(result.timed_out) << count << " lines";
    EXPECT_EQ(result.err, eof_report) << count << " lines";
    EXPECT_EQ(result.exit_status, 1) << count << " lines";
  }
  EXPECT_EQ(run_program({.input = first_lines(session_lines.size())}).exit_status, 0);
}

TEST(Faults, ACtrlZLineAtAQuestionWithoutErrorBranchIsEndOfFile) {
  for (std::size_t count : {1u, 2u, 7u}) {  // print choice, name, menu
    ProgramResult result = run_program({.input = first_lines(count) + "\x1a\r\n5\n"});
    EXPECT_EQ(result.err, eof_report) << count;
    EXPECT_EQ(result.exit_status, 1) << count;
  }
}

TEST(Faults, ACtrlZLineOnAPipeIsUsedUpByTheQuestionThatMetIt) {
  // Left in place, the line would end every later read too.
  ProgramResult result = run_program({.input = "1\n2\nX\n\x1a\n0\n.01\n.01\n\n4\n"});
  EXPECT_EQ(count_of(result.out, input_error), 1u);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
}

TEST(Faults, OutputOnAFullDeviceIsReported) {
  ProgramResult result = run_program({.input = first_lines(session_lines.size()),
                                      .stdout_path = "/dev/full"});
  EXPECT_EQ(result.err,
            "\r\nrun-time error F6422: WRITE(CON)\r\n- the device took no byte of the record "
            "(no space left)\r\n");
  EXPECT_EQ(result.exit_status, 1);
}

TEST(Faults, AClosedStandardOutputEndsTheDialogAtItsFirstWrite) {
  // It refuses every write, as the system refuses one to a closed descriptor: nobody would see
  // a question, so none is asked and no answer read.
  ProgramResult result = run_program({.input = first_lines(session_lines.size()), .close_stdout = true});
  EXPECT_EQ(result.err,
            "\r\nrun-time error F6421: WRITE(CON)\r\n- the device refused the record (access denied, "
            "or nobody reads it any more)\r\n");
  EXPECT_EQ(result.exit_status, 1);
}

TEST(Faults, AnOutputPipeWithoutReaderEndsTheProgram) {
  // Nobody will see another question, and answers typed on would be someone else's: no death by
  // SIGPIPE either, but the report of a refused write.
  const std::string report =
      "\r\nrun-time error F6421: WRITE(CON)\r\n- the device refused the record (access denied, "
      "or nobody reads it any more)\r\n";
  for (bool terminal_input : {false, true}) {
    // At a terminal nothing is typed: the program must not wait for answers nobody sees asked.
    ProgramRun run{.input = terminal_input ? "" : first_lines(session_lines.size()),
                   .stdin_terminal = terminal_input, .stdout_reader_gone = true, .timeout_ms = 5000};
    ProgramResult result = run_program(run);
    EXPECT_FALSE(result.timed_out) << terminal_input;
    EXPECT_EQ(result.err, report) << terminal_input;
    EXPECT_EQ(result.exit_status, 1) << terminal_input;
  }
  // The reader goes after the first question reached it: the program ends before it reads.
  ProgramResult asked = run_program({.stdin_terminal = true,
                                     .stdout_reader_gone_after = stress_prompt,
                                     .timeout_ms = 5000});
  EXPECT_FALSE(asked.timed_out);
  EXPECT_EQ(asked.err, report);
  EXPECT_EQ(asked.exit_status, 1);
  // So too at the paper pause, where the signals that end the program are held for the printout.
  ProgramResult at_paper = run_program({.input = "1\n1\n\n25\n100\n20\n",
                                        .stdin_terminal = true,
                                        .environment = {{"CUPS_SERVER", "/nonexistent.sock"}},
                                        .stdout_reader_gone_after = pause_text,
                                        .timeout_ms = 5000});
  EXPECT_FALSE(at_paper.timed_out);
  EXPECT_EQ(at_paper.err, report);
  EXPECT_EQ(at_paper.exit_status, 1);
}

TEST(Faults, AReadThatFailsTwiceRunningEndsTheProgram) {
  // A folder as standard input: every read of it fails.
  ProgramResult result = run_program({.stdin_path = "/"});
  EXPECT_EQ(result.out, golden_session("empty_input.pipe"));
  EXPECT_EQ(result.err,
            "\r\nrun-time error F6500: READ(CON)\r\n- the system could not read the input\r\n");
  EXPECT_EQ(result.exit_status, 1);
}

TEST(Faults, AClosedStandardStreamIsOneThatHoldsNothingAndTakesEverything) {
  // Closed descriptors are opened on /dev/null at the start, so that no connection the program
  // opens later can become standard error: a closed input has ended.
  ProgramResult result = run_program({.close_stdin = true});
  EXPECT_EQ(result.out, golden_session("empty_input.pipe"));
  EXPECT_EQ(result.err, eof_report);
  EXPECT_EQ(result.exit_status, 1);
}

TEST(Faults, ATerminalThatHangsUpEndsTheProgram) {
  // A Shift-JIS terminal, and one that is spoken to in UTF-8.
  const std::pair<const char*, std::string> cases[] = {{"C", stress_prompt},
                                                       {"C.UTF-8", utf8_of(stress_prompt)}};
  for (const auto& [locale, last_words] : cases) {
    ProgramResult result = run_program(hanging_up({.locale = locale}, last_words));
    EXPECT_FALSE(result.timed_out) << locale;
    EXPECT_EQ(result.err, eof_report) << locale;
    EXPECT_EQ(result.exit_status, 1) << locale;
  }
}

TEST(Faults, LongLinesOnAPipeAreReadOnFromTheFailedField) {
  // "1x" fails, and so does each following pair of x's, until the line ends: an empty answer.
  const std::string long_answer = "1" + std::string(301, 'x');
  ProgramResult result = run_program({.input = long_answer + "\n1\n2\n" +
                                               std::string(500, 'N') + "\n0\n.01\n.01\n\n4\n"});
  EXPECT_EQ(count_of(result.out, input_error), 151u);
  EXPECT_NE(result.out.find(" " + wrong_number), std::string::npos);
  // The name keeps its first 30 bytes; the rest of its line is skipped.
  EXPECT_NE(result.out.find("    はりの種類：" + std::string(30, 'N') + "\r\n"), std::string::npos);
  EXPECT_EQ(result.exit_status, 0);
}

TEST(Faults, LongLinesOnATerminalAreDiscardedWhole) {
  // At the stress question: the session long_line_at_the_stress_question. At the menu:
  const std::string long_line(500, '1');
  ProgramResult at_menu = run_program(
      {.input = "1\n2\nX\n0\n.01\n.01\n\n" + long_line + "\n", .terminal = true});
  EXPECT_EQ(at_menu.err,
            "\r\nrun-time error F6407: READ(CON)\r\n- the typed line is longer than 131 "
            "characters\r\n");
  EXPECT_EQ(at_menu.exit_status, 1);
}

TEST(Faults, InputThatEndsWhileALongTerminalLineIsReadAwayEndsTheRead) {
  // The line is pushed without its line end; the second Ctrl-D ends the input under it.
  ProgramResult result =
      run_program({.input = "1\n" + std::string(140, '1') + "\x04\x04", .terminal = true,
                   .timeout_ms = 10000});
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.err,
            "\r\nrun-time error F6407: READ(CON)\r\n- the typed line is longer than 131 "
            "characters\r\n");
  EXPECT_EQ(result.exit_status, 1);
}

TEST(Faults, OddBytesPassThroughTheNameAndAreRejectedAsNumbers) {
  // A NUL carries nothing and is dropped from a pipe wherever it stands.
  const std::string name("A\0B\x81\xff\xfe", 6);
  ProgramResult result = run_program(
      {.input = std::string("\x82\x4f\n\0" "1\n2\n", 8) + name + "\n0\n.01\n.01\n\n4\n"});
  EXPECT_NE(result.out.find("    はりの種類：AB\x81\xff\xfe" + std::string(25, ' ') + "\r\n"),
            std::string::npos);
  // A full-width digit is no digit: an input error before the answer 1.
  EXPECT_EQ(count_of(result.out, input_error), 1u);
  EXPECT_EQ(result.exit_status, 0);
}

TEST(Faults, TheNameNeverCarriesControlBytesToTheScreenOrThePrinter) {
  // Form feeds would start pages, an ESC would reach the terminal.
  ProgramResult result = run_program(
      {.input = "1\n2\n" + std::string(26, '\f') + "\x1b\x7fok\n0\n.01\n.01\n\n4\n"});
  EXPECT_NE(result.out.find("    はりの種類：" + std::string(28, ' ') + "ok\r\n"), std::string::npos);
  EXPECT_EQ(count_of(result.out, "\f"), 1u);  // the table's own new page
  EXPECT_EQ(count_of(result.out, "\x1b"), 3u);  // the three clear screens
}

/// A session that a pipe may split anywhere: a command at the pause, a Ctrl-Z line.
const std::string session_with_command = "1\n2\nC-100\n25\n100\n20\necho whole command\n4\n";
const std::string session_with_ctrl_z = "1\n\x1a\n2\nC-100\n25\n100\n20\n\n4\n";

TEST(Faults, TheSameBytesGiveTheSameSessionHoweverAPipeDeliversThem) {
  for (const std::string& input : {session_with_command, session_with_ctrl_z}) {
    TempDir dir;
    dir.write_file("answers", input);
    const ProgramResult from_file = run_program({.stdin_path = dir.file("answers")});
    std::vector<std::vector<std::size_t>> deliveries;
    for (std::size_t split = 1; split < input.size(); ++split) deliveries.push_back({split});
    deliveries.emplace_back();
    for (std::size_t at = 1; at < input.size(); ++at) deliveries.back().push_back(at);
    for (const std::vector<std::size_t>& splits : deliveries) {
      ProgramResult piped = run_program({.input = input, .input_splits = splits, .piece_delay_ms = 20});
      EXPECT_EQ(piped.out, from_file.out) << "split at " << splits.front() << " of " << splits.size();
      EXPECT_EQ(piped.err, from_file.err) << "split at " << splits.front() << " of " << splits.size();
      EXPECT_EQ(piped.exit_status, from_file.exit_status) << "split at " << splits.front();
    }
  }
}

TEST(Faults, InputOfNothingButNulBytesComesToAnEnd) {
  ProgramResult result = run_program({.stdin_path = "/dev/zero", .timeout_ms = 10000});
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.out, golden_session("empty_input.pipe"));
  EXPECT_EQ(result.err, eof_report);
  EXPECT_EQ(result.exit_status, 1);
}

TEST(Faults, ANonBlockingInputIsWaitedFor) {
  const ProgramResult blocking = run_program({.input = first_lines(session_lines.size())});
  ProgramResult result = run_program({.input = first_lines(session_lines.size()),
                                      .input_splits = {0, 4, 20},
                                      .piece_delay_ms = 100,
                                      .nonblocking_stdin = true});
  EXPECT_EQ(result.out, blocking.out);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
}


}  // namespace
}  // namespace purlin::testing
