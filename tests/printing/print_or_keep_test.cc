// A printout that nothing took, end to end: in which form it is kept, and why it could not be
// kept, whatever the printing module and the user's home are.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/program_run.h"

namespace purlin::testing {
namespace {

const std::string not_printed = "purlin: the printout was not printed: ";

TEST(PrintOrKeep, APrintoutIsKeptAsThePrintersBytesUnlessATypesetPdfWasAskedAndCouldBeMade) {
  TempDir dir;
  const std::string lone = installed_program_alone(dir.path());
  const std::string job = run_program({.arguments = small_report}).out;
  const struct {
    const char* what;
    std::string form;     // PURLIN_PRINT
    std::string program;  // "" : the build's
    std::string why;
    bool as_pdf;
  } cases[] = {
      {"raw, no server", "raw", "", "no print server answers at 127.0.0.1 (Connection refused)", false},
      {"pdf, no server", "pdf", "", "no print server answers at 127.0.0.1 (Connection refused)", true},
      // Without its module the program cannot typeset the PDF either: its own bytes are kept.
      {"pdf, no module", "pdf", lone,
       "the printing module " + dir.path() + "/bin/../lib/purlin/purlin-print.so is not installed", false},
  };
  for (const auto& c : cases) {
    TempDir data_home;
    ProgramResult result = run_program({.environment = {{"CUPS_SERVER", "127.0.0.1:1"},
                                                        {"XDG_DATA_HOME", data_home.path()},
                                                        {"PURLIN_PRINT", c.form}},
                                        .program = c.program,
                                        .arguments = with(small_table, {"--print"})});
    const std::vector<std::string> kept = kept_printouts(data_home.path());
    ASSERT_EQ(kept.size(), 1u) << c.what << ": " << result.err;
    EXPECT_EQ(result.err, not_printed + c.why + "; it is kept in " + kept[0] + "\n") << c.what;
    EXPECT_EQ(result.exit_status, 1) << c.what;
    EXPECT_TRUE(kept[0].ends_with(c.as_pdf ? ".pdf" : ".prn")) << c.what << ": " << kept[0];
    if (c.as_pdf) {
      EXPECT_TRUE(contents_of(kept[0]).starts_with("%PDF-")) << c.what;
    } else {
      EXPECT_EQ(contents_of(kept[0]), job) << c.what;
    }
  }
}

TEST(PrintOrKeep, TheKeptPathIsShownAsAShellReadsItBack) {
  const struct {
    std::string folder;  // of the data home, in a fresh folder
    bool quoted;         // the whole path within single quotes
    std::string shown;   // the folder as the notice shows it
  } cases[] = {
      {"~data,1", false, "~data,1"},
      {"my data", true, "my data"},
      {"it's", true, "it'\\''s"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string data_home = dir.file(c.folder);
    std::filesystem::create_directories(data_home);
    ProgramResult result = run_program({.environment = {{"CUPS_SERVER", "127.0.0.1:1"}, {"XDG_DATA_HOME", data_home}},
                                        .arguments = with(small_table, {"--print"})});
    const std::vector<std::string> kept = kept_printouts(data_home);
    ASSERT_EQ(kept.size(), 1u) << c.folder << ": " << result.err;
    const std::string quote = c.quoted ? "'" : "";
    const std::string shown = quote + dir.file(c.shown) + kept[0].substr(data_home.size()) + quote;
    EXPECT_EQ(result.err, not_printed + "no print server answers at 127.0.0.1 (Connection refused); it is kept in " +
                              shown + "\n")
        << c.folder;
  }
}

TEST(PrintOrKeep, AModuleOfAnOlderMakeIsNotUsedAtAll) {
  // One with the entry that prints but not the one that typesets, one without the chart's.
  for (const char* module : {PURLIN_MODULE_WITHOUT_TYPESETTING, PURLIN_MODULE_WITHOUT_CHARTS, PURLIN_MODULE_WITHOUT_DOCUMENTS}) {
    TempDir dir;
    const std::string lone = installed_program_alone(dir.path());
    std::filesystem::create_directories(dir.file("lib/purlin"));
    std::filesystem::copy_file(module, dir.file("lib/purlin/purlin-print.so"));
    TempDir data_home;
    ProgramResult result = run_program({.environment = {{"CUPS_SERVER", "127.0.0.1:1"}, {"XDG_DATA_HOME", data_home.path()}},
                                        .program = lone,
                                        .arguments = with(small_table, {"--print"})});
    const std::vector<std::string> kept = kept_printouts(data_home.path());
    ASSERT_EQ(kept.size(), 1u) << module << ": " << result.err;
    EXPECT_EQ(result.err, not_printed + "the printing module " + dir.path() +
                              "/bin/../lib/purlin/purlin-print.so has not the entries purlin_print_job, "
                              "purlin_typeset_job, purlin_draw_chart, purlin_typeset_document and purlin_write_workbook; it is kept in " + kept[0] + "\n")
        << module;
    EXPECT_EQ(result.exit_status, 1) << module;
    EXPECT_EQ(contents_of(kept[0]), run_program({.arguments = small_report}).out) << module;
  }
}

TEST(PrintOrKeep, AnInstalledProgramThatCannotTellItsOwnFolderLoadsNoModule) {
  // As without /proc: where its module is installed beside it is not known, and nowhere else is
  // looked at.
  TempDir data_home;
  ProgramResult result = run_program({.environment = {{"CUPS_SERVER", "127.0.0.1:1"}, {"XDG_DATA_HOME", data_home.path()}},
                                      .program = installed_program_path(),
                                      .arguments = with(small_table, {"--print"}),
                                      .failing_calls = "readlink@/proc/self/exe:1:ENOENT"});
  const std::vector<std::string> kept = kept_printouts(data_home.path());
  ASSERT_EQ(kept.size(), 1u) << result.err;
  EXPECT_EQ(result.err, not_printed +
                            "the printing module cannot be found: the program cannot tell its own folder; it is kept in " +
                            kept[0] + "\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(contents_of(kept[0]), run_program({.arguments = small_report}).out);
}

TEST(PrintOrKeep, WithoutAnyHomeFolderThePrintoutCannotBeKeptAndNothingIsWritten) {
  // No HOME, or one that is no absolute path, a data home that is not absolute either, and no
  // entry for the user in the password database (as for a user id only a container knows).
  for (const char* home : {static_cast<const char*>(nullptr), "relative/home"}) {
    TempDir dir;
    std::vector<std::pair<std::string, std::string>> environment = {{"CUPS_SERVER", "127.0.0.1:1"},
                                                                    {"XDG_DATA_HOME", "relative/data"}};
    if (home != nullptr) environment.emplace_back("HOME", home);
    ProgramResult result = run_program({.environment = environment,
                                        .unset_environment = home == nullptr ? std::vector<std::string>{"HOME"}
                                                                             : std::vector<std::string>{},
                                        .working_directory = dir.path(),
                                        .arguments = with(small_table, {"--print"}),
                                        .failing_calls = "getpwuid:1:ENOENT"});
    const std::string context = home != nullptr ? home : "no HOME";
    EXPECT_EQ(result.err, not_printed +
                              "no print server answers at 127.0.0.1 (Connection refused); it could not be kept "
                              "either: there is no home folder to keep it in\n")
        << context;
    EXPECT_EQ(result.exit_status, 1) << context;
    EXPECT_TRUE(names_in(dir.path()).empty()) << context;  // neither data home taken as relative to here
  }
}

}  // namespace
}  // namespace purlin::testing
