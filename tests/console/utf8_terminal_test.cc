// The console on terminals that speak UTF-8: what the screen receives, what the program makes
// of what is typed, and that pipes and files keep the Shift-JIS bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/program_run.h"
#include "support/screen_texts.h"
#include "support/utf8_text.h"

namespace purlin::testing {
namespace {

ProgramResult on_utf8_terminal(const std::string& typed) {
  return run_program({.input = typed, .terminal = true, .locale = "C.UTF-8"});
}

/// A session's transcript and the answers it was typed with (see tests/golden/sessions).
const std::string rejected_then_japanese_name = "utf8_rejected_then_japanese_name";
std::string answers_of(const std::string& scenario) { return golden_session(scenario + ".answers"); }

struct TypedName {
  const char8_t* typed;
  std::string field;  // the 30 bytes of the report's name field
};

TEST(Utf8Terminal, ATypedNameReachesTheReportAsShiftJis) {
  const TypedName cases[] = {
      {u8"母屋リップ溝形鋼", "母屋リップ溝形鋼" + std::string(14, ' ')},
      // Sixteen full-width characters are 32 bytes: the last is cut.
      {u8"母屋リップ溝形鋼母屋リップ溝形鋼", "母屋リップ溝形鋼母屋リップ溝形"},
      {u8"C😀100", "C〓100" + std::string(24, ' ')},
      {u8"C\xff", "C〓" + std::string(27, ' ')},
      // "A" and fifteen full-width characters: the cut one becomes a blank, not a lone byte.
      {u8"A母屋リップ溝形鋼母屋リップ溝形鋼", "A母屋リップ溝形鋼母屋リップ溝 "},
  };
  for (const TypedName& c : cases) {
    TempDir dir;
    // The screen is a file, so the console is split: typed in UTF-8, written in Shift-JIS.
    ProgramResult result = run_program(
        {.input = "1\n2\n" + u8(c.typed) + "\n0\n.01\n.01\n\n4\n",
         .terminal = true, .locale = "C.UTF-8", .stdout_path = dir.file("table.txt")});
    EXPECT_NE(dir.read_file("table.txt").find("    はりの種類：" + c.field + "\r\n"),
              std::string::npos)
        << c.field;
    EXPECT_EQ(result.exit_status, 0) << c.field;
  }
}

TEST(Utf8Terminal, ALocaleThatIsNotInstalledIsSpokenInTheCharacterSetItNames) {
  // No such locale is installed, so it cannot be set; the terminal still speaks what it names.
  const std::string answers = answers_of(rejected_then_japanese_name);
  for (const char* locale : {"xx_XX.UTF-8", "xx_XX.utf8@euro"}) {
    ProgramResult result =
        run_program({.input = utf8_of(answers), .terminal = true, .locale = locale});
    EXPECT_EQ(result.out, golden_session(rejected_then_japanese_name + ".utf8")) << locale;
  }
  for (const char* locale : {"xx_XX.SJIS", "xx_XX"}) {  // a name without a character set too
    ProgramResult shift_jis = run_program({.input = answers, .terminal = true, .locale = locale});
    EXPECT_EQ(shift_jis.out, golden_session(rejected_then_japanese_name + ".tty")) << locale;
  }
}

TEST(Utf8Terminal, TheFirstLocaleVariableSetNamesTheCharacterSet) {
  // LC_ALL empty counts as not set, as the C library takes it; LC_CTYPE, then LANG, decides.
  const std::string answers = answers_of(rejected_then_japanese_name);
  const std::vector<std::pair<std::string, std::string>> settings[] = {
      {{"LC_ALL", ""}, {"LC_CTYPE", "xx_XX.UTF-8"}, {"LANG", "xx_XX.SJIS"}},
      {{"LC_ALL", ""}, {"LANG", "xx_XX.UTF-8"}},
  };
  for (const auto& environment : settings) {
    ProgramResult result = run_program({.input = utf8_of(answers),
                                        .terminal = true,
                                        .environment = environment,
                                        .unset_environment = {"LC_CTYPE", "LANG"}});
    EXPECT_EQ(result.out, golden_session(rejected_then_japanese_name + ".utf8"))
        << environment[1].first;
  }
}

TEST(Utf8Terminal, ALeadByteLeftAloneByTheNameCutShowsAsOneBlank) {
  // "A" and fifteen full-width characters: byte 30 is the lead byte of the fifteenth.
  ProgramResult result = on_utf8_terminal(u8(u8"1\n2\nA母屋リップ溝形鋼母屋リップ溝形鋼\n0\n.01\n.01\n\n4\n"));
  EXPECT_NE(result.out.find(utf8_of("    はりの種類：A母屋リップ溝形鋼母屋リップ溝") + " \r\n"),
            std::string::npos);
  EXPECT_EQ(result.exit_status, 0);
}

TEST(Utf8Terminal, TheLineLimitCountsShiftJisBytes) {
  std::string full_width_45, full_width_66;
  for (int i = 0; i < 45; ++i) full_width_45 += u8(u8"鋼");  // 135 bytes of UTF-8, 90 of Shift-JIS
  for (int i = 0; i < 66; ++i) full_width_66 += u8(u8"鋼");  // 132 bytes of Shift-JIS
  const std::pair<std::string, std::string> cases[] = {
      {full_width_45, "F6101: READ(CON)\r\n- the answer is not a whole number\r\n"},
      {full_width_66, "F6407: READ(CON)\r\n- the typed line is longer than 131 characters\r\n"},
  };
  for (const auto& [line, report] : cases) {
    ProgramResult result = on_utf8_terminal("1\n" + line + "\n");
    EXPECT_EQ(result.err, "\r\nrun-time error " + report) << line.size();
    EXPECT_EQ(result.exit_status, 1) << line.size();
  }
}

TEST(Utf8Terminal, ALongLinePushedWithoutItsEndIsReadAwayUpToTheInputsEnd) {
  // 140 characters sent by Ctrl-D: too long, and what is left of the line is read away until
  // the second Ctrl-D ends the read.
  ProgramResult result = run_program({.input = "1\n" + std::string(140, '1') + "\x04\x04",
                                      .terminal = true,
                                      .locale = "C.UTF-8",
                                      .timeout_ms = 10000});
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.err, "\r\nrun-time error F6407: READ(CON)\r\n- the typed line is longer than 131 characters\r\n");
  EXPECT_EQ(result.exit_status, 1);
}

TEST(Utf8Terminal, PipesKeepTheShiftJisBytesUnderAnyLocale) {
  for (const char* locale : {"C", "C.UTF-8"}) {
    ProgramResult result =
        run_program({.input = answers_of("first_table_then_stop"), .locale = locale});
    EXPECT_EQ(result.out, golden_session("first_table_then_stop.pipe")) << locale;
  }
}

TEST(Utf8Terminal, AnswersFromAFileWhileTheScreenIsATerminal) {
  TempDir dir;
  dir.write_file("answers.txt", answers_of("japanese_name"));
  // The split console: the answers are read as the Shift-JIS they are, and the screen gets what
  // a pipe gets, its clear screens sending the cursor home.
  const std::string screen = terminal_bytes(golden_session("japanese_name.pipe"));
  const std::pair<const char*, std::string> cases[] = {{"C", screen},
                                                       {"C.UTF-8", utf8_of(screen)}};
  for (const auto& [locale, expected] : cases) {
    ProgramResult result = run_program(
        {.terminal = true, .locale = locale, .stdin_path = dir.file("answers.txt")});
    EXPECT_EQ(result.out, expected) << locale;
    EXPECT_EQ(result.exit_status, 0) << locale;
  }
}

TEST(Utf8Terminal, APauseCommandIsHandedOverAsTyped) {
  TempDir dir;
  dir.write_file("shell", "#!/bin/sh\nprintf '%s' \"$2\" > \"" + dir.file("typed") + "\"\n", true);
  ProgramResult result = run_program({.input = u8(u8"1\n2\nX\n0\n.01\n.01\ntype 母屋.txt\n4\n"),
                                      .terminal = true,
                                      .environment = {{"COMSPEC", dir.file("shell")}},
                                      .locale = "C.UTF-8"});
  EXPECT_EQ(dir.read_file("typed"), u8(u8"type 母屋.txt"));
  EXPECT_EQ(result.exit_status, 0);
}

}  // namespace
}  // namespace purlin::testing
