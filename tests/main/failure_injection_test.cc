// Every call of the system the program checks, made to fail once, as it can fail: the program
// must end as the manual says, with one clear line, the right status, nothing left behind and
// nothing lost (a printout not delivered is kept). The calls fail through a library of the
// tests' own loaded into the program (support/failing_calls.cc).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/program_run.h"

namespace purlin::testing {
namespace {

using Arguments = std::vector<std::string>;

/// A CSV table written to a file whose every step is made to fail once.
TEST(FailureInjection, AFileThatCannotBeWrittenWholeIsNotWrittenAtAll) {
  struct Case {
    std::string calls;  // PURLIN_FAIL
    std::string reason;
  } cases[] = {
      {"mkostemp:1:EACCES", "the folder FOLDER cannot take a new file (Permission denied)"},
      {"write@.purlin-:1:ENOSPC", "No space left on device"},
      {"write@.purlin-:1:EFBIG", "File too large"},
      {"write@.purlin-:1:EIO", "Input/output error"},
      {"fchmod:1:EPERM", "Operation not permitted"},
      {"fsync:1:EIO", "Input/output error"},
      {"fsync:1:ENOSPC", "No space left on device"},
      {"close@.purlin-:1:EIO", "Input/output error"},
      // A close that fails after the flush did: the first failure is the one said.
      {"fsync:1:EIO,close@.purlin-:1:ENOSPC", "Input/output error"},
      {"rename@t.csv:1:EACCES", "Permission denied"},
      {"rename@t.csv:1:EXDEV", "Invalid cross-device link"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write_file("t.csv", "the old table\n");
    ProgramResult result = run_program(
        {.arguments = with(small_table, {"--format", "csv", "-o", dir.file("t.csv")}),
         .failing_calls = c.calls});
    std::string reason = c.reason;
    if (std::size_t at = reason.find("FOLDER"); at != std::string::npos) reason.replace(at, 6, dir.path());
    EXPECT_EQ(result.err, "purlin: cannot write " + dir.file("t.csv") + ": " + reason + "\n") << c.calls;
    EXPECT_EQ(result.exit_status, 1) << c.calls;
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"t.csv"}) << c.calls;  // no stray file
    EXPECT_EQ(dir.read_file("t.csv"), "the old table\n") << c.calls;
  }
}

TEST(FailureInjection, OutputThatReachesNoDeviceIsSaid) {
  struct Case {
    std::string calls;
    Arguments arguments;
    std::string err;
  } cases[] = {
      {"open@/dev/null:1:EACCES", with(small_table, {"-o", "/dev/null"}),
       "purlin: cannot write /dev/null: Permission denied\n"},
      {"write@/dev/null:1:EIO", with(small_table, {"-o", "/dev/null"}),
       "purlin: cannot write /dev/null: Input/output error\n"},
      {"close@/dev/null:1:EIO", with(small_table, {"-o", "/dev/null"}),
       "purlin: cannot write /dev/null: Input/output error\n"},
      {"write@/dev/null:1:ENOSPC,close@/dev/null:1:EIO", with(small_table, {"-o", "/dev/null"}),
       "purlin: cannot write /dev/null: No space left on device\n"},
      {"write@pipe:1:EIO", {"sections"}, "purlin: cannot write to standard output: Input/output error\n"},
      {"write@pipe:1:ENOSPC", {"select", "--load", "150", "--span", "4"},
       "purlin: cannot write to standard output: No space left on device\n"},
      {"write@pipe:1:EPIPE", {"--version"}, "purlin: cannot write to standard output: Broken pipe\n"},
      {"write@pipe:1:EIO", {"--help"}, "purlin: cannot write to standard output: Input/output error\n"},
      {"close@pipe:1:EIO", {"sections", "--format", "json"},
       "purlin: cannot write to standard output: Input/output error\n"},
      // A close interrupted has closed the descriptor all the same, with nothing lost.
      {"close@pipe:1:EINTR", {"sections", "--format", "json"}, ""},
  };
  for (const Case& c : cases) {
    ProgramResult result = run_program({.arguments = c.arguments, .failing_calls = c.calls});
    EXPECT_EQ(result.err, c.err) << c.calls;
    EXPECT_EQ(result.exit_status, c.err.empty() ? 0 : 1) << c.calls;
  }
}

/// A printout whose delivery is made to fail at each step: it is kept, and the notice says why.
TEST(FailureInjection, APrintoutNotDeliveredIsKeptWhateverFailed) {
  struct Case {
    std::string calls;
    std::string why;  // of the notice
    bool kept;
  } cases[] = {
      {"pipe2:1:EMFILE", "no pipe to a printing process (Too many open files)", true},
      {"fork:1:EAGAIN", "no printing process could be started (Resource temporarily unavailable)", true},
      {"poll:1:EINTR", "no print server answers at 127.0.0.1 (Connection refused)", true},  // waited on
      // The wait fails for a moment: the process is read until it has said how it went.
      {"poll:1:ENOMEM", "no print server answers at 127.0.0.1 (Connection refused)", true},
      {"waitpid:1:EINTR", "no print server answers at 127.0.0.1 (Connection refused)", true},  // waited on
      {"read@pipe:1:EINTR", "no print server answers at 127.0.0.1 (Connection refused)", true},  // read on
      {"read@pipe:1:EIO", "the printing process ended without saying how the delivery went", true},
      {"socket:1:EMFILE", "no print server answers at 127.0.0.1 (", true},
      {"connect:1:ECONNREFUSED", "no print server answers at 127.0.0.1 (Connection refused)", true},
      {"mkostemp@unprinted:1:EACCES", "no print server answers at 127.0.0.1 (Connection refused)", false},
      {"link@unprinted:1:ENOSPC", "no print server answers at 127.0.0.1 (Connection refused)", false},
      {"fsync:1:EIO", "no print server answers at 127.0.0.1 (Connection refused)", false},
      {"fchmod:1:EPERM", "no print server answers at 127.0.0.1 (Connection refused)", false},
      {"close@.purlin-:1:EIO", "no print server answers at 127.0.0.1 (Connection refused)", false},
  };
  for (const Case& c : cases) {
    TempDir data_home;
    ProgramResult result = run_program(
        {.environment = {{"CUPS_SERVER", "127.0.0.1:1"}, {"XDG_DATA_HOME", data_home.path()}},
         .arguments = with(small_table, {"--print"}),
         .failing_calls = c.calls});
    const std::string folder = data_home.file("purlin/unprinted");
    const std::vector<std::string> kept = names_in(folder);
    EXPECT_TRUE(result.err.starts_with("purlin: the printout was not printed: " + c.why)) << c.calls << ": "
                                                                                            << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.calls;
    EXPECT_EQ(result.exit_status, 1) << c.calls;
    if (c.kept) {
      ASSERT_EQ(kept.size(), 1u) << c.calls;
      EXPECT_NE(result.err.find("; it is kept in " + folder + "/" + kept[0] + "\n"), std::string::npos);
      EXPECT_EQ(contents_of(folder + "/" + kept[0]),
                run_program({.arguments = small_report}).out);
    } else {
      EXPECT_TRUE(kept.empty()) << c.calls << ": " << kept.front();  // no part of it under any name
      EXPECT_NE(result.err.find("; it could not be kept either: the file " + folder + "/"), std::string::npos);
    }
  }
}

/// A file written over whose owner cannot be given back (only root may): it is written all the
/// same, the writer's, with the old file's mode.
TEST(FailureInjection, AnOwnerThatCannotBeGivenBackLeavesTheNewFileTheWriters) {
  TempDir dir;
  dir.write_file("t.csv", "the old table\n");
  ::chmod(dir.file("t.csv").c_str(), 0640);
  const Arguments arguments = with(small_table, {"--format", "csv", "-o", dir.file("t.csv")});
  ProgramResult result = run_program({.arguments = arguments, .failing_calls = "fchown:1:EPERM"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"t.csv"});
  EXPECT_EQ(dir.read_file("t.csv"), run_program({.arguments = with(small_table, {"--format", "csv"})}).out);
  struct stat written {};
  ASSERT_EQ(::stat(dir.file("t.csv").c_str(), &written), 0);
  EXPECT_EQ(written.st_mode & 07777, 0640u);
}

/// Started without standard output, where not even /dev/null can be opened in its place (the
/// system's table of open files is full): output to it is the failure of a closed one, output
/// to a file is written, and a descriptor opened on the wrong number is not kept.
TEST(FailureInjection, StandardStreamsThatCannotBeOpenedOnDevNullStayClosed) {
  const std::string no_output = "purlin: cannot write to standard output: Bad file descriptor\n";
  const struct {
    const char* what;
    bool close_stdin;
    bool to_a_file;
    std::string err;
  } cases[] = {
      {"a table on standard output", false, false, no_output},
      {"a table in a file", false, true, ""},
      // /dev/null fails for standard input, then opens as 0 for standard output: closed again.
      {"a table on standard output, input closed too", true, false, no_output},
      {"a table in a file, input closed too", true, true, ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Arguments arguments = small_report;
    if (c.to_a_file) arguments = with(arguments, {"-o", dir.file("t.txt")});
    ProgramResult result = run_program({.close_stdout = true,
                                        .close_stdin = c.close_stdin,
                                        .arguments = arguments,
                                        .failing_calls = "open@/dev/null:1:ENFILE"});
    EXPECT_EQ(result.err, c.err) << c.what;
    EXPECT_EQ(result.exit_status, c.err.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(names_in(dir.path()), c.to_a_file ? std::vector<std::string>{"t.txt"} : std::vector<std::string>{})
        << c.what;
    if (c.to_a_file) {
      EXPECT_EQ(dir.read_file("t.txt"), run_program({.arguments = small_report}).out) << c.what;
    }
  }
}

/// Started with SIGCHLD ignored (as under some daemons), the printing process is not left to be
/// waited for: the printout is kept and the notice given as ever.
TEST(FailureInjection, APrintoutIsKeptWhenEndedProcessesAreNotKept) {
  TempDir data_home;
  ProgramResult result = run_program({.environment = {{"CUPS_SERVER", "127.0.0.1:1"},
                                                      {"XDG_DATA_HOME", data_home.path()}},
                                      .ignore_child_signal = true,
                                      .arguments = with(small_table, {"--print"})});
  const std::vector<std::string> kept = kept_printouts(data_home.path());
  ASSERT_EQ(kept.size(), 1u) << result.err;
  EXPECT_EQ(result.err, "purlin: the printout was not printed: no print server answers at 127.0.0.1 (Connection "
                        "refused); it is kept in " + kept[0] + "\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(contents_of(kept[0]), run_program({.arguments = small_report}).out);
}

/// Each message and notice goes out in one write, so lines of programs sharing a standard
/// error never interleave: with its first write lost, nothing of it arrives.
TEST(FailureInjection, EachMessageGoesOutInOneWrite) {
  TempDir dir;
  std::vector<std::pair<std::string, std::string>> environment = no_print_server(dir.path());
  environment.emplace_back("PAPERSIZE", "b5x");
  const struct {
    const char* what;
    Arguments arguments;
    std::string calls;
    int status;
  } cases[] = {
      {"a usage error", {"table", "--slope"}, "write@pipe:1:EIO", 2},
      {"a warning", with(small_table, {"-o", dir.file("t.pdf")}), "write@pipe:1:EIO", 0},
      // No printing process, whose report to the program would be the first write on a pipe.
      {"a notice", with(small_table, {"--print"}), "fork:1:EAGAIN,write@pipe:1:EIO", 1},
  };
  for (const auto& c : cases) {
    ProgramResult once = run_program({.environment = environment, .arguments = c.arguments});
    ASSERT_NE(once.err, "") << c.what;  // there is a message to lose
    ProgramResult lost = run_program({.environment = environment, .arguments = c.arguments, .failing_calls = c.calls});
    EXPECT_EQ(lost.err, "") << c.what;
    EXPECT_EQ(lost.exit_status, c.status) << c.what;
  }
}

/// The dialog's console, each call failing once as a pipe can make it fail: a write that can
/// never succeed is the run-time error its device reports; one that can be tried again, and
/// every interrupted or empty-for-now read and wait, leaves the session as it was.
TEST(FailureInjection, TheDialogsConsoleAnswersEachFailureOfItsPipes) {
  const std::string answers = "1\n2\nX\n0\n1\n1\n\n4\n";
  const std::string session = run_program({.input = answers}).out;
  const std::string no_space = "\r\nrun-time error F6422: WRITE(CON)\r\n- the device took no byte of the record (no space left)\r\n";
  const std::string refused =
      "\r\nrun-time error F6421: WRITE(CON)\r\n- the device refused the record (access denied, or nobody reads it any more)\r\n";
  const struct {
    std::string calls;
    std::string err;  // "" : the session as it is without the failure
    int status;
  } cases[] = {
      {"write@pipe:1:ENOSPC", no_space, 1},
      {"write@pipe:1:EDQUOT", no_space, 1},
      {"write@pipe:1:EPERM", refused, 1},
      {"write@pipe:1:EACCES", refused, 1},
      {"write@pipe:1:EAGAIN", "", 0},
      {"write@pipe:1:EAGAIN,poll:1:EINTR", "", 0},
      {"write@pipe:1:EINTR", "", 0},
      {"read@pipe:1:EINTR", "", 0},
      {"read@pipe:1:EAGAIN", "", 0},
      {"read@pipe:1:EAGAIN,poll:1:EINTR", "", 0},
  };
  for (const auto& c : cases) {
    ProgramResult result = run_program({.input = answers, .failing_calls = c.calls});
    EXPECT_EQ(result.err, c.err) << c.calls;
    EXPECT_EQ(result.exit_status, c.status) << c.calls;
    if (c.err.empty()) {
      EXPECT_EQ(result.out, session) << c.calls;
    }
  }
}

}  // namespace
}  // namespace purlin::testing
