// The bash completion script made at build time: bash, given the script and a command line being
// typed, offers the commands, the options of the command at hand, and files after -o.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/program_run.h"

namespace purlin::testing {
namespace {

/// What bash offers for the words typed so far (the last one being completed), one a line.
std::string offered(const std::string& words, const std::string& folder) {
  const std::string script = "source '" PURLIN_COMPLETION_SCRIPT "'; cd '" + folder + "'; COMP_WORDS=(" + words +
                             "); COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 )); _purlin; printf '%s\\n' \"${COMPREPLY[@]}\"";
  TempDir dir;
  dir.write_file("complete.sh", script);
  return output_of("bash --norc --noprofile " + dir.file("complete.sh"));
}

TEST(Completion, BashOffersTheCommandsTheirOptionsAndFilesAfterO) {
  TempDir folder;
  folder.write_file("roof.pdf", "");
  const struct {
    std::string words, offered;
  } cases[] = {
      {"purlin ''", "table\nsections\nselect\nchart\ncheck\nbuilding\n--help\n--version\n"},
      {"purlin building --f", "--format\n"},
      {"purlin s", "sections\nselect\n"},
      {"purlin select --sp", "--span\n--spacing\n"},
      {"purlin table --e", "--encoding\n"},
      {"purlin check --rod", "--rods-brace-lower-flange\n--rod\n"},
      {"purlin check --section ''", "\n"},  // the value is the user's to type
      {"purlin check -o r", "roof.pdf\n"},
      {"purlin sections --", "--help\n--format\n"},  // --units is refused there, and not offered
  };
  for (const auto& c : cases) EXPECT_EQ(offered(c.words, folder.path()), c.offered) << c.words;
}

// The script's own program, as the build runs it: the script it writes is the build's, and
// what keeps it from writing is said.
TEST(Completion, TheScriptIsWrittenByItsProgramOrItsFaultSaid) {
  TempDir dir;
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      {{dir.file("purlin")}, 0, ""},
      {{}, 2, "usage: purlin_completion_script FILE\n"},
      {{dir.file("none/purlin")}, 1,
       "purlin_completion_script: cannot write " + dir.file("none/purlin") + ": the folder " + dir.file("none") +
           " cannot take a new file (No such file or directory)\n"},
  };
  for (const auto& c : cases) {
    ProgramResult result = run_program({.program = PURLIN_COMPLETION_PROGRAM, .arguments = c.arguments});
    EXPECT_EQ(result.exit_status, c.status) << result.err;
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(dir.read_file("purlin"), contents_of(PURLIN_COMPLETION_SCRIPT));
}

}  // namespace
}  // namespace purlin::testing
