// The pause and the stop end to end, with stand-in command interpreters that record the
// arguments they are started with.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/program_run.h"
#include "e2e/screen_texts.h"

namespace purlin::testing {
namespace {

/// Answers up to the pause after an on-screen table without rows, then `pause_answer`, then 4.
std::string with_pause_answer(const std::string& pause_answer) {
  // The 2 puts the table on the screen. The final 4 is for the menu: if the pause took that line
  // too, the menu would meet the end of input and the status would be 1.
  return "1\n2\nX\n0\n.01\n.01\n" + pause_answer + "\n4\n";
}

class PauseTest : public ::testing::Test {
 protected:
  /// An interpreter stand-in named `name` that writes its arguments, one a line, to name.args.
  void make_interpreter(const std::string& directory, const std::string& name) {
    std::filesystem::create_directories(directory);
    dir_.write_file(std::filesystem::relative(directory + "/" + name, dir_.path()).string(),
                    "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + dir_.file(name) + ".args\"\nexit 7\n",
                    true);
  }
  // COMSPEC is unset by default so that the tester's own setting cannot choose the interpreter. A
  // test that sets COMSPEC itself passes an empty list instead.
  ProgramResult run(const std::string& input, std::vector<std::pair<std::string, std::string>> env,
                    std::vector<std::string> unset = {"COMSPEC"}) {
    return run_program({.input = input,
                        .environment = std::move(env),
                        .unset_environment = std::move(unset),
                        .working_directory = dir_.path()});
  }
  std::string args_of(const std::string& name) { return dir_.read_file(name + ".args"); }
  bool ran(const std::string& name) { return std::filesystem::exists(dir_.file(name + ".args")); }
  TempDir dir_;
};

TEST_F(PauseTest, ComspecGetsSlashCAndTheAnswerWithoutTrailingBlanks) {
  make_interpreter(dir_.file("bin"), "shell");
  ProgramResult result =
      run(with_pause_answer("  dir /w \t  "), {{"COMSPEC", dir_.file("bin/shell")}}, {});
  // Two lines are two arguments: the whole command is one argument, its inner blank kept.
  EXPECT_EQ(args_of("shell"), "/c\n  dir /w\n");  // leading blanks stay
  EXPECT_EQ(result.exit_status, 0);
  // The pause is not shown again after the command; the program goes on to the menu.
  EXPECT_TRUE(result.out.ends_with(line_end + pause_text + clear_screen + menu(true) + line_end +
                                   stop_text + line_end));
}

TEST_F(PauseTest, WithoutComspecCommandComIsLookedForAlongPath) {
  make_interpreter(dir_.file("bin"), "command.com");
  ProgramResult result = run(with_pause_answer("ver"),
                             {{"PATH", dir_.file("bin") + ":/usr/bin:/bin"}});
  EXPECT_EQ(args_of("command.com"), "/c\nver\n");
  EXPECT_EQ(result.exit_status, 0);
}

TEST_F(PauseTest, AComspecThatCannotStartFallsBackToCommandCom) {
  make_interpreter(dir_.file("bin"), "command.com");
  // COMSPEC names a file that does not exist, and the empty last argument keeps that setting in
  // place.
  run(with_pause_answer("ver"), {{"COMSPEC", dir_.file("missing")},
                                 {"PATH", dir_.file("bin") + ":/usr/bin:/bin"}}, {});
  EXPECT_EQ(args_of("command.com"), "/c\nver\n");
}

TEST_F(PauseTest, CommandComInTheCurrentDirectoryIsNotRunAndShRunsTheCommand) {
  make_interpreter(dir_.path(), "command.com");
  // The directory holding command.com is the working directory but is not on PATH. The redirection
  // in the answer needs a real shell, so the marker file proves that one ran it.
  ProgramResult result = run(with_pause_answer("echo ran > marker"), {{"PATH", "/usr/bin:/bin"}});
  EXPECT_FALSE(ran("command.com"));
  EXPECT_EQ(dir_.read_file("marker"), "ran\n");
  EXPECT_EQ(result.exit_status, 0);
}

TEST_F(PauseTest, BlankAndOneByteAnswersRunNothing) {
  make_interpreter(dir_.file("bin"), "shell");
  // The length counts after trailing blanks are cut: "x   " is four bytes typed but one byte left,
  // too short to be a command.
  for (const char* answer : {"", " \t ", "x", "x   "}) {
    ProgramResult result = run(with_pause_answer(answer), {{"COMSPEC", dir_.file("bin/shell")}}, {});
    EXPECT_FALSE(ran("shell")) << '"' << answer << '"';
    EXPECT_EQ(result.exit_status, 0);
  }
}

TEST_F(PauseTest, OnTheTerminalTheAnswerIsReadStraightFromIt) {
  make_interpreter(dir_.file("bin"), "shell");
  // Called directly because run() always uses pipes.
  ProgramResult result = run_program({.input = with_pause_answer("dir  "),
                                      .terminal = true,
                                      .environment = {{"COMSPEC", dir_.file("bin/shell")}}});
  EXPECT_EQ(args_of("shell"), "/c\ndir\n");
  // Nothing was owed before the pause; the clear screen after it has no line-start bytes.
  EXPECT_NE(result.out.find(terminal_bytes("\r\n\f\b \r\r\n" + pause_text + clear_screen + menu(true))),
            std::string::npos);
  EXPECT_TRUE(result.out.ends_with(terminal_bytes(menu(true) + stop_text)));
  EXPECT_EQ(result.exit_status, 0);
}

TEST_F(PauseTest, AnOverLongTerminalAnswerIsCutAndItsRestIsNotTheNextAnswer) {
  make_interpreter(dir_.file("bin"), "shell");
  const std::string answer(200, 'y');
  ProgramResult result = run_program({.input = with_pause_answer(answer),
                                      .terminal = true,
                                      .environment = {{"COMSPEC", dir_.file("bin/shell")}}});
  // 128 of the 200 bytes reach the interpreter. Were the other 72 left for the menu, they would
  // fail as a number and end the program with status 1, not 0.
  EXPECT_EQ(args_of("shell"), "/c\n" + answer.substr(0, 128) + "\n");
  EXPECT_TRUE(result.out.ends_with(terminal_bytes(menu(true) + stop_text)));
  EXPECT_EQ(result.exit_status, 0);
}

TEST(Pause, EndOfInputOnAPipeEndsWithTheReport) {
  ProgramResult result = run_program({.input = "1\n2\nX\n0\n.01\n.01\n"});
  // Unlike the questions, the pause adds no line_end before the report.
  EXPECT_TRUE(result.out.ends_with(line_end + pause_text));
  EXPECT_EQ(result.err, "\r\nrun-time error F6501: READ(CON)\r\n- the input has ended\r\n");
  EXPECT_EQ(result.exit_status, 1);
}

}  // namespace
}  // namespace purlin::testing
