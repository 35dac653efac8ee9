#include <gtest/gtest.h>

#include "e2e/program_run.h"

namespace purlin::testing {
namespace {

TEST(Dialog, Smoke) {
  ProgramResult result = run_program({.input = "1\n2\nX\n25\n100\n20\n\n4\n"});
  EXPECT_EQ(result.exit_status, 0);
  ProgramResult tty = run_program({.input = "1\n2\nX\n25\n100\n20\n\n4\n", .terminal = true});
  EXPECT_EQ(tty.exit_status, 0);
  EXPECT_NE(tty.out, result.out);
}

}  // namespace
}  // namespace purlin::testing
