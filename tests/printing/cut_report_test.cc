// What the delivering process tells the program, cut off in the middle of the PDF it made:
// the PDF is not taken for whole, and the printout is kept as the printer's own bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/print_server.h"
#include "support/program_run.h"

namespace purlin::testing {
namespace {

TEST(CutReport, APdfToldOnlyInPartIsNotKeptAsOne) {
  PrintServer server;  // its office queue takes PDF: the process typesets, and tells the PDF first
  TempDir data_home;
  std::vector<std::pair<std::string, std::string>> environment = server.environment("office");
  environment.emplace_back("XDG_DATA_HOME", data_home.path());
  // The first read takes the start of the PDF's message; the next one fails.
  ProgramResult result = run_program({.environment = environment,
                                      .arguments = with(small_table, {"--print"}),
                                      .failing_calls = "read@pipe:2:EIO"});
  const std::vector<std::string> kept = kept_printouts(data_home.path());
  ASSERT_EQ(kept.size(), 1u) << result.err;
  EXPECT_TRUE(kept[0].ends_with(".prn")) << kept[0];
  EXPECT_EQ(result.err, "purlin: the printout was not printed: the printing process ended without saying how the "
                        "delivery went; it is kept in " + kept[0] + "\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(contents_of(kept[0]), run_program({.arguments = small_report}).out);
}

}  // namespace
}  // namespace purlin::testing
