// A command typed at the pause, end to end: it runs to its end before the program goes on,
// without PATH and when the wait for it is interrupted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/screen_texts.h"

namespace purlin::testing {
namespace {

TEST(CommandRunner, TheCommandEndsBeforeTheProgramGoesOn) {
  // It takes its time: the menu cannot come before what the command writes.
  const std::string input = "1\n2\nX\n0\n.01\n.01\nsleep 0.3; echo ran\n4\n";
  const struct {
    const char* what;
    std::vector<std::string> unset;
    std::string calls;
  } cases[] = {
      // No PATH: no command.com is looked for, and /bin/sh runs it.
      {"no PATH", {"COMSPEC", "PATH"}, ""},
      {"the wait interrupted", {"COMSPEC"}, "waitpid:1:EINTR"},
  };
  for (const auto& c : cases) {
    ProgramResult result = run_program({.input = input, .unset_environment = c.unset, .failing_calls = c.calls});
    EXPECT_NE(result.out.find(pause_text + "ran\n" + clear_screen), std::string::npos) << c.what << ": " << result.out;
    EXPECT_EQ(result.err, "") << c.what;
    EXPECT_EQ(result.exit_status, 0) << c.what;
  }
}

}  // namespace
}  // namespace purlin::testing
