// The pause and the stop end to end, with stand-in command interpreters that record the
// arguments they are started with.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/screen_texts.h"

namespace purlin::testing {
namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

/// Answers up to the pause after an on-screen table without rows, then `pause_answer`, then 4.
std::string with_pause_answer(const std::string& pause_answer) {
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
  EXPECT_EQ(args_of("shell"), "/c\n  dir /w\n");  // leading blanks stay
  EXPECT_EQ(result.exit_status, 0);
  // The pause is not shown again after the command; the program goes on to the menu.
  EXPECT_TRUE(result.out.ends_with(line_end + pause_text + clear_screen + menu(true) + line_end +
                                   stop_text + line_end));
}

TEST_F(PauseTest, WithoutAUsableComspecCommandComIsLookedForAlongPath) {
  make_interpreter(dir_.file("bin"), "command.com");
  const Environment path = {{"PATH", dir_.file("bin") + ":/usr/bin:/bin"}};
  // Unset, empty, or naming no file that can start.
  const std::vector<Environment> comspecs = {{}, {{"COMSPEC", ""}}, {{"COMSPEC", dir_.file("missing")}}};
  for (Environment environment : comspecs) {
    std::filesystem::remove(dir_.file("command.com.args"));
    const bool unset = environment.empty();
    environment.insert(environment.end(), path.begin(), path.end());
    ProgramResult result = run(with_pause_answer("ver"), environment,
                               unset ? std::vector<std::string>{"COMSPEC"} : std::vector<std::string>{});
    EXPECT_EQ(args_of("command.com"), "/c\nver\n") << environment.front().second;
    EXPECT_EQ(result.exit_status, 0);
  }
}

TEST_F(PauseTest, CommandComInTheCurrentDirectoryIsNotRunAndShRunsTheCommand) {
  make_interpreter(dir_.path(), "command.com");
  // An empty or relative entry of PATH names the current directory: never searched.
  for (const char* path : {"/usr/bin:/bin", "/usr/bin:/bin:", ":/usr/bin:/bin", "/usr/bin::/bin",
                           ".:/usr/bin:/bin", "./:/usr/bin:/bin"}) {
    std::filesystem::remove(dir_.file("marker"));
    ProgramResult result = run(with_pause_answer("echo ran > marker"), {{"PATH", path}});
    EXPECT_FALSE(ran("command.com")) << path;
    EXPECT_EQ(dir_.read_file("marker"), "ran\n") << path;
    EXPECT_EQ(result.exit_status, 0) << path;
  }
}

TEST_F(PauseTest, BlankAndOneByteAnswersRunNothing) {
  make_interpreter(dir_.file("bin"), "shell");
  for (const char* answer : {"", " \t ", "x", "x   "}) {
    ProgramResult result = run(with_pause_answer(answer), {{"COMSPEC", dir_.file("bin/shell")}}, {});
    EXPECT_FALSE(ran("shell")) << '"' << answer << '"';
    EXPECT_EQ(result.exit_status, 0);
  }
}

TEST_F(PauseTest, OnTheTerminalTheAnswerIsReadStraightFromIt) {
  make_interpreter(dir_.file("bin"), "shell");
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

TEST_F(PauseTest, ACommandLongerThan128BytesIsNeverRunAndThePauseAsksAgain) {
  // Cut to 128 bytes, the first command would still touch its marker. The second fits: what
  // stands past its 128th byte is only blanks and tabs.
  const std::string too_long = "touch cut; : " + std::string(116, 'k');
  const std::string fits = "touch fits; : " + std::string(114, 'k');
  ASSERT_EQ(too_long.size(), 129u);
  ASSERT_EQ(fits.size(), 128u);
  const std::string asked_again =
      pause_text + "The command is longer than 128 characters and was not run.\r\n" + pause_text;
  for (bool terminal : {false, true}) {
    for (const char* marker : {"cut", "fits"}) std::filesystem::remove(dir_.file(marker));
    ProgramResult result = run_program({.input = with_pause_answer(too_long + "\n" + fits + " \t "),
                                        .terminal = terminal,
                                        .unset_environment = {"COMSPEC"},
                                        .working_directory = dir_.path()});
    EXPECT_FALSE(std::filesystem::exists(dir_.file("cut"))) << terminal;
    EXPECT_TRUE(std::filesystem::exists(dir_.file("fits"))) << terminal;
    EXPECT_NE(result.out.find(asked_again), std::string::npos) << terminal;
    EXPECT_EQ(result.exit_status, 0) << terminal;
  }
}

TEST_F(PauseTest, ACommandTypedWithANulIsNeverRunAndThePauseAsksAgain) {
  // Cut at its NUL, the command would still touch its first name.
  const std::string asked_again =
      pause_text + "The command holds a NUL character and was not run.\r\n" + pause_text;
  ProgramResult result = run_program({.input = with_pause_answer(std::string("touch a\0 b", 10) + "\ntouch fits"),
                                      .terminal = true,
                                      .unset_environment = {"COMSPEC"},
                                      .working_directory = dir_.path()});
  EXPECT_FALSE(std::filesystem::exists(dir_.file("a")));
  EXPECT_FALSE(std::filesystem::exists(dir_.file("b")));
  EXPECT_TRUE(std::filesystem::exists(dir_.file("fits")));
  EXPECT_NE(result.out.find(terminal_bytes(asked_again)), std::string::npos) << result.out;
  EXPECT_EQ(result.exit_status, 0);
}

TEST_F(PauseTest, ACtrlCOrCtrlBackslashWhileACommandRunsIsTheCommandsNotTheProgramsToo) {
  // The interpreter signals its parent, the program, which goes on; then itself, and as it has
  // the default handling back, it ends there.
  ProgramResult result = run(with_pause_answer("kill -INT $PPID; kill -QUIT $PPID; kill -INT $$; "
                                               "touch reached"),
                             {{"PATH", "/usr/bin:/bin"}});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(result.out.ends_with(menu(true) + line_end + stop_text + line_end));
  EXPECT_FALSE(std::filesystem::exists(dir_.file("reached")));
}

TEST_F(PauseTest, OnTheTerminalCtrlDEndsTheAnswerAsTypedSoFar) {
  make_interpreter(dir_.file("bin"), "shell");
  const Environment comspec = {{"COMSPEC", dir_.file("bin/shell")}};
  // Ctrl-D on an empty line is an empty answer; after "dir" it hands over "dir" unended.
  ProgramResult empty = run_program(
      {.input = "1\n2\nX\n0\n.01\n.01\n\x04" "4\n", .terminal = true, .environment = comspec});
  EXPECT_FALSE(ran("shell"));
  EXPECT_TRUE(empty.out.ends_with(terminal_bytes(pause_text + clear_screen + menu(true) + stop_text)));
  EXPECT_EQ(empty.exit_status, 0);
  ProgramResult partial = run_program(
      {.input = "1\n2\nX\n0\n.01\n.01\ndir\x04" "4\n", .terminal = true, .environment = comspec});
  EXPECT_EQ(args_of("shell"), "/c\ndir\n");
  EXPECT_EQ(partial.exit_status, 0);
}

TEST_F(PauseTest, ATerminalThatHangsUpAtThePauseEndsAtTheMenu) {
  ProgramResult result = run_program(hanging_up({.input = "1\n2\nX\n0\n.01\n.01\n"}, pause_text));
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.err, eof_report);
  EXPECT_EQ(result.exit_status, 1);
}

#ifdef PURLIN_PYTHON3
TEST_F(PauseTest, ACommandIsAwaitedAndStartedWithDefaultSignalsWhenSIGCHLDIsIgnored) {
  // The interpreter takes its time, then notes the signals it was started with ignored.
  // (Not a shell, which resets SIGCHLD itself.)
  dir_.write_file("slow",
                  "#!" PURLIN_PYTHON3 "\nimport time\ntime.sleep(0.3)\n"
                  "mask = [l for l in open('/proc/self/status') if l.startswith('SigIgn')]\n"
                  "open('" + dir_.file("signals") + "', 'w').write(mask[0])\n",
                  true);
  ProgramResult result = run_program({.input = with_pause_answer("ver"),
                                      .environment = {{"COMSPEC", dir_.file("slow")}},
                                      .ignore_child_signal = true});
  EXPECT_EQ(result.exit_status, 0);
  const std::string ignored = dir_.read_file("signals");  // written before the program ended
  ASSERT_TRUE(ignored.starts_with("SigIgn:")) << ignored;
  unsigned long long mask = std::stoull(ignored.substr(7), nullptr, 16);
  EXPECT_EQ(mask & (1ULL << (SIGCHLD - 1)), 0u) << ignored;
}
#endif

TEST_F(PauseTest, ACommandGetsEverySignalTheProgramChangedAtItsDefault) {
  // The program ignores SIGPIPE and SIGXFSZ, SIGINT and SIGQUIT while a command runs, and
  // records the ending signals from the paper pause on; the command gets them all at their
  // default, unblocked. SIGHUP, ignored when the program started, stays ignored. (The shell
  // leaves ignored signals as it found them, and grep notes them.)
  dir_.write_file("note", "#!/bin/sh\nexec grep -E '^Sig(Blk|Ign)' /proc/self/status > '" + dir_.file("signals") + "'\n",
                  true);
  const std::string pauses[] = {with_pause_answer("ver"), "1\n1\n\n25\n100\n20\nver\n4\n"};
  for (const std::string& input : pauses) {
    std::filesystem::remove(dir_.file("signals"));
    ProgramResult result = run_program({.input = input,
                                        .environment = {{"COMSPEC", dir_.file("note")},
                                                        {"CUPS_SERVER", dir_.file("no-server.sock")},
                                                        {"XDG_DATA_HOME", dir_.path()}},
                                        .ignore_hang_up_signal = true});
    EXPECT_EQ(result.exit_status, 0) << input;
    const std::string signals = dir_.read_file("signals");
    ASSERT_TRUE(signals.starts_with("SigBlk:\t0000000000000000\nSigIgn:\t")) << signals;
    unsigned long long ignored = std::stoull(signals.substr(signals.find("SigIgn:") + 7), nullptr, 16);
    // The C library's own signals, below SIGRTMIN, it leaves ignored in every program it starts.
    for (int own = 32; own < SIGRTMIN; ++own) ignored &= ~(1ULL << (own - 1));
    EXPECT_EQ(ignored, 1ULL << (SIGHUP - 1)) << input << signals;
  }
}

TEST(Pause, EndOfInputOnAPipeEndsWithTheReport) {
  ProgramResult result = run_program({.input = "1\n2\nX\n0\n.01\n.01\n"});
  EXPECT_TRUE(result.out.ends_with(line_end + pause_text));
  EXPECT_EQ(result.err, eof_report);
  EXPECT_EQ(result.exit_status, 1);
}

TEST_F(PauseTest, AStandardErrorClosedAtTheStartIsOpenOnDevNull) {
  // So that no connection the program opens later (the print server's) can become standard
  // error, where libraries write their messages. (A closed standard output ends the dialog at
  // its first write; it is held the same way.)
  ProgramResult result = run_program(
      {.input = with_pause_answer("readlink /proc/$PPID/fd/2 > fds"),
       .unset_environment = {"COMSPEC"}, .working_directory = dir_.path(), .close_stderr = true});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(dir_.read_file("fds"), "/dev/null\n");
}

}  // namespace
}  // namespace purlin::testing
