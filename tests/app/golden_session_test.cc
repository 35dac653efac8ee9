// Whole sessions compared byte for byte with transcripts kept in tests/golden/sessions: for each
// NAME.answers (the bytes typed), NAME.pipe holds standard output through pipes and NAME.end
// the exit status and standard error ("status N", a line end, then the bytes); NAME.tty, where
// it exists, what a pseudo-terminal under the C locale shows, and NAME.utf8 what one under
// C.UTF-8 shows, the answers typed in UTF-8. Both end as NAME.end says.
//
// After a deliberate change, rewrite them and read the diff:
//   PURLIN_REWRITE_GOLDEN=1 build/tests/purlin_app_tests --gtest_filter='Sessions/GoldenSessions.*'
// A new scenario is a new NAME.answers, with an empty NAME.tty or NAME.utf8 for those modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/files.h"
#include "support/program_run.h"
#include "support/utf8_text.h"

namespace purlin::testing {
namespace {

namespace fs = std::filesystem;

const fs::path sessions = fs::path(PURLIN_GOLDEN_DIR) / "sessions";

bool rewriting() { return std::getenv("PURLIN_REWRITE_GOLDEN") != nullptr; }

std::string ending_of(const ProgramResult& result) {
  return "status " + std::to_string(result.exit_status) + "\n" + result.err;
}

/// Compares one mode's run with its transcript, or writes the transcript when rewriting.
void check(const fs::path& transcript, const fs::path& end, const ProgramResult& result) {
  ASSERT_FALSE(result.timed_out) << transcript;
  if (rewriting()) {
    write_contents(transcript, result.out);
    write_contents(end, ending_of(result));
    return;
  }
  EXPECT_EQ(result.out, contents_of(transcript)) << transcript;
  EXPECT_EQ(ending_of(result), contents_of(end)) << end;
}

std::vector<std::string> scenarios() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(sessions))
    if (entry.path().extension() == ".answers") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class GoldenSessions : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenSessions, IsItsTranscriptByteForByte) {
  const fs::path base = sessions / GetParam();
  const std::string answers = contents_of(base.string() + ".answers");
  const fs::path end = base.string() + ".end";
  check(base.string() + ".pipe", end, run_program({.input = answers}));
  if (fs::exists(base.string() + ".tty"))
    check(base.string() + ".tty", end, run_program({.input = answers, .terminal = true}));
  if (fs::exists(base.string() + ".utf8"))
    check(base.string() + ".utf8", end,
          run_program({.input = utf8_of(answers), .terminal = true, .locale = "C.UTF-8"}));
}

std::string scenario_name(const ::testing::TestParamInfo<std::string>& scenario) {
  return scenario.param;
}

INSTANTIATE_TEST_SUITE_P(Sessions, GoldenSessions, ::testing::ValuesIn(scenarios()), scenario_name);

}  // namespace
}  // namespace purlin::testing
