// Printing end to end: a stand-in `lp` first on PATH records each job it is given.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/program_run.h"
#include "e2e/screen_texts.h"

namespace purlin::testing {
namespace {

/// A directory whose `lp` keeps job N's bytes in jobN and its arguments in argsN.
class PrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The job number is the count of job files so far, so the first is 0; the args files do not
    // match '^job' and are not counted. A job's file must therefore exist before the next lp
    // counts.
    dir_.write_file("lp",
                    "#!/bin/sh\n"
                    "n=$(ls \"$LP_JOBS\" | grep -c '^job')\n"
                    "printf '%s\\n' \"$@\" > \"$LP_JOBS/args$n\"\n"
                    "cat > \"$LP_JOBS/job$n\"\n",
                    true);
    // The script lists this directory before it writes, so it has to be there first.
    std::filesystem::create_directory(dir_.file("jobs"));
  }
  // The caller gives the whole PATH, which decides whether an lp is found. /usr/bin and /bin
  // belong on it because the script itself needs ls, grep and cat.
  ProgramResult run(const std::string& input, const std::string& path) {
    return run_program({.input = input,
                        .environment = {{"PATH", path}, {"LP_JOBS", dir_.file("jobs")}}});
  }
  std::string job(int n) { return dir_.read_file("jobs/job" + std::to_string(n)); }
  bool has_job(int n) { return std::filesystem::exists(dir_.file("jobs/job" + std::to_string(n))); }
  TempDir dir_;
};

// The second 1 sends the table to the printer, where 2 would show it on the screen. The answer to
// the pause is left for each test to add.
const std::string print_answers = "1\n1\nC-100x50x20x2.3\n25\n100\n20\n";

/// The split console from the start to the paper message and the pause, then the two clear
/// screens after the print.
std::string pipes_print_screen() {
  return start_screen() + " \r\n" + print_question + "\r\n" + print_prompt + " \r\n" +
         name_prompt + " \r\n" + slope_prompt + " \r\n" + ix_prompt + " \r\n" + zx_prompt +
         " \r\n" + paper_message + "\r\n" + pause_text + "\r\n" + clear_screen + "\r\n" +
         clear_screen + menu(true);
}

TEST_F(PrintingTest, ATablePrintedTwiceIsTwoJobsOfExactBytes) {
  // Menu choice 1 is given the same 100 and 20 again, so the second job must equal the first byte
  // for byte, with nothing carried over between them.
  ProgramResult result = run(print_answers + "\n1\n100\n20\n\n4\n", dir_.path() + ":/usr/bin:/bin");
  const std::string reprint = " \r\n" + new_ix_prompt + " \r\n" + new_zx_prompt + " \r\n" +
                              paper_message + "\r\n" + pause_text + "\r\n" + clear_screen +
                              "\r\n" + clear_screen + menu(true);
  EXPECT_EQ(result.out, pipes_print_screen() + reprint + line_end + stop_text + line_end);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  const std::string printout = golden("table_1600_25_100_20") + line_end;
  EXPECT_EQ(job(0), printout);
  EXPECT_EQ(job(1), printout);
  EXPECT_TRUE(printout.ends_with("\r\n\f\b \r\r\n"));
  EXPECT_FALSE(has_job(2));
  // printf writes its format once even without arguments, so an empty list is recorded as one
  // newline.
  EXPECT_EQ(dir_.read_file("jobs/args0"), "\n");  // lp is given no arguments
}

TEST_F(PrintingTest, WithoutASpoolerThePrintoutIsLostAndTheDialogGoesOn) {
  // The jobs directory serves as a PATH that exists but holds no lp.
  ProgramResult result = run(print_answers + "\n4\n", dir_.file("jobs"));
  EXPECT_EQ(result.out, pipes_print_screen() + line_end + stop_text + line_end);
  EXPECT_EQ(result.exit_status, 0);
}

TEST_F(PrintingTest, ASpoolerThatQuitsAtOnceDoesNotStopTheProgram) {
  // This lp closes its standard input and quits without reading, so what the program writes to it
  // may fail.
  dir_.write_file("lp", "#!/bin/sh\nexec 0<&-\nexit 3\n", true);
  ProgramResult result =
      run("1\n1\nH-300x150\n25\n5000\n400\n\n4\n", dir_.path() + ":/usr/bin:/bin");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(result.out.ends_with(menu(true) + line_end + stop_text + line_end));
}

TEST_F(PrintingTest, ThePrinterIsClosedBeforeTheConsoleWhenTheProgramFails) {
  // 1E37 is accepted as an answer and overflows only in the calculation, after the headings are
  // out.
  ProgramResult result = run("1\n1\nX\n0\n1E37\n100\n\n", dir_.path() + ":/usr/bin:/bin");
  EXPECT_EQ(result.exit_status, 132);
  EXPECT_EQ(result.err, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n");
  // The value too wide for its seven-character field prints as asterisks. The job ends with its
  // line_end and without a row, so the printout was finished although the program failed.
  EXPECT_EQ(job(0), heading_blocks("X", "   .000", "*******", " 100.00", 1) + column_heading +
                        line_end);
}

}  // namespace
}  // namespace purlin::testing
