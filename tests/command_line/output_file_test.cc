// Where a command's output goes, end to end: -o as the shell's > would write it, but whole or
// not at all, into every kind of file; standard output whose every write is checked; files that
// may grow no larger.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/program_run.h"

namespace purlin::testing {
namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

const Arguments csv_table = with(small_table, {"--format", "csv"});

// Uses lstat, so a symbolic link is reported as the link itself and not as what it points to; the
// S_ISLNK checks below rest on that. The struct is zeroed first, so a path that is missing shows
// mode 0, which matches no file type and fails the mode checks.
struct stat node_of(const std::string& path) {
  struct stat node {};
  ::lstat(path.c_str(), &node);
  return node;
}

// The umask can be read only by setting another, so it is set to 0 and put back at once. It
// belongs to the whole process: a file that another thread made between the two calls would get
// the wrong mode. With a umask of 022 the result is 0666 & ~022 = 0644.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

/// A target of -o: what stands there before, the run, and what must stand after.
struct OutputCase {
  // Names the case in the messages of failed expectations.
  const char* what;
  // Runs inside the case's fresh folder, before the program starts. The value it returns goes to
  // -o as it is, so it may also be a device or "-".
  std::function<std::string(const TempDir&)> prepare;  // makes what stands there; gives -o's value
  // The whole of standard error, where each "DIR" stands for the path of the case's folder, not
  // known until the case runs.
  std::string err;                                    // "" for a run that succeeds
  int status;
  std::string out;  // "TABLE": the table itself on standard output
  // Given the case's folder and the table as a plain run prints it, to compare with what was
  // written.
  std::function<void(const TempDir&, const std::string& table)> after;
};

// Takes the names by value in order to sort them, so callers may list them in whatever order they
// like; names_in must give its names sorted too. Links count under their own names.
void expect_only(const TempDir& dir, std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names_in(dir.path()), names);  // no stray temporary file
}

// The reference is the table that one run without -o prints. Each case then gets a new folder, in
// which prepare sets the scene, the program runs with -o, and after looks at what stands there. A
// case that succeeds must therefore write the same bytes to its file as standard output would get.
TEST(OutputFile, DashOIsWhatTheShellsRedirectionWouldWriteButWhole) {
  // 251 letters and the 4 of ".csv" make 255. A temporary file named by adding even one character
  // to this name would be refused by the file system, so the case fails if the temporary name is
  // built that way.
  const std::string long_name = std::string(251, 'n') + ".csv";  // 255 bytes, the most a name may have
  const OutputCase cases[] = {
      {"a new file", [](const TempDir& d) { return d.file("t.csv"); }, "", 0, "",
       [](const TempDir& d, const std::string& table) {
         EXPECT_EQ(d.read_file("t.csv"), table);
         // The whole mode is compared, type and permissions together. A file made privately at
         // 0600 and then moved into place without its mode being set would fail here under the
         // usual umask.
         EXPECT_EQ(node_of(d.file("t.csv")).st_mode, S_IFREG | new_file_mode());
         expect_only(d, {"t.csv"});
       }},
      {"an old file keeps its mode",
       [](const TempDir& d) {
         d.write_file("t.csv", "old\n");
         ::chmod(d.file("t.csv").c_str(), 0640);
         return d.file("t.csv");
       },
       "", 0, "",
       [](const TempDir& d, const std::string& table) {
         EXPECT_EQ(d.read_file("t.csv"), table);
         // Under a umask of 022 a new file would have 0644, so 0640 shows that the mode was taken
         // from the old file and not made afresh.
         EXPECT_EQ(node_of(d.file("t.csv")).st_mode, S_IFREG | 0640);
         expect_only(d, {"t.csv"});
       }},
      {"a name of 255 bytes", [&](const TempDir& d) { return d.file(long_name); }, "", 0, "",
       [&](const TempDir& d, const std::string& table) {
         EXPECT_EQ(d.read_file(long_name), table);
         expect_only(d, {long_name});
       }},
      {"a symbolic link is written through",
       [](const TempDir& d) {
         d.write_file("target.csv", "old\n");
         ::chmod(d.file("target.csv").c_str(), 0600);
         // The link's text is relative, and so is resolved from the folder that holds the link,
         // not from the program's working folder.
         fs::create_symlink("target.csv", d.file("link.csv"));
         return d.file("link.csv");
       },
       "", 0, "",
       [](const TempDir& d, const std::string& table) {
         EXPECT_TRUE(S_ISLNK(node_of(d.file("link.csv")).st_mode));
         EXPECT_EQ(d.read_file("target.csv"), table);
         // The mode kept is that of the file the link leads to, here 0600; the link's own mode
         // plays no part.
         EXPECT_EQ(node_of(d.file("target.csv")).st_mode, S_IFREG | 0600);
         expect_only(d, {"link.csv", "target.csv"});
       }},
      {"a chain of links into another folder",
       [](const TempDir& d) {
         fs::create_directory(d.file("sub"));
         d.write_file("sub/target.csv", "old\n");
         fs::create_symlink("target.csv", d.file("sub/second"));
         // Each link is read from its own folder: first leads to sub/second, whose "target.csv"
         // then means sub/target.csv. Resolving the second link from the outer folder would make a
         // target.csv beside first and leave the old text in sub.
         fs::create_symlink("sub/second", d.file("first"));
         return d.file("first");
       },
       "", 0, "",
       [](const TempDir& d, const std::string& table) {
         EXPECT_EQ(d.read_file("sub/target.csv"), table);
         EXPECT_TRUE(S_ISLNK(node_of(d.file("first")).st_mode));
         EXPECT_TRUE(S_ISLNK(node_of(d.file("sub/second")).st_mode));
         // The list of sub is checked because a temporary file would be made beside the final
         // target, not beside the link that was named.
         EXPECT_EQ(names_in(d.file("sub")), (std::vector<std::string>{"second", "target.csv"}));
       }},
      {"a link to nothing makes its target",
       [](const TempDir& d) {
         fs::create_symlink("made.csv", d.file("link.csv"));
         return d.file("link.csv");
       },
       "", 0, "",
       [](const TempDir& d, const std::string& table) {
         EXPECT_EQ(d.read_file("made.csv"), table);
         EXPECT_TRUE(S_ISLNK(node_of(d.file("link.csv")).st_mode));
       }},
      {"a hard link: the file is replaced, the other name keeps the old one",
       [](const TempDir& d) {
         d.write_file("t.csv", "old\n");
         fs::create_hard_link(d.file("t.csv"), d.file("other.csv"));
         return d.file("t.csv");
       },
       "", 0, "",
       [](const TempDir& d, const std::string& table) {
         EXPECT_EQ(d.read_file("t.csv"), table);
         // Writing into the old file in place would change the text under both names. The old text
         // here, and the link count of 1 below, show that a new file took over the name t.csv.
         EXPECT_EQ(d.read_file("other.csv"), "old\n");
         EXPECT_EQ(node_of(d.file("t.csv")).st_nlink, 1u);
       }},
      {"/dev/null stays the device", [](const TempDir&) { return std::string("/dev/null"); }, "", 0, "",
       [](const TempDir&, const std::string&) { EXPECT_TRUE(S_ISCHR(node_of("/dev/null").st_mode)); }},
      {"/dev/full", [](const TempDir&) { return std::string("/dev/full"); },
       "purlin: cannot write /dev/full: No space left on device\n", 1, "",
       [](const TempDir&, const std::string&) { EXPECT_TRUE(S_ISCHR(node_of("/dev/full").st_mode)); }},
      {"/dev/stdout", [](const TempDir&) { return std::string("/dev/stdout"); }, "", 0, "TABLE",
       [](const TempDir&, const std::string&) { EXPECT_TRUE(S_ISLNK(node_of("/dev/stdout").st_mode)); }},
      {"/proc/self/fd/1", [](const TempDir&) { return std::string("/proc/self/fd/1"); }, "", 0, "TABLE",
       [](const TempDir&, const std::string&) {}},
      {"-", [](const TempDir&) { return std::string("-"); }, "", 0, "TABLE", [](const TempDir&, const std::string&) {}},
      {"a folder",
       [](const TempDir& d) {
         fs::create_directory(d.file("folder"));
         return d.file("folder");
       },
       "purlin: cannot write DIR/folder: it is a folder\n", 1, "",
       [](const TempDir& d, const std::string&) {
         EXPECT_TRUE(fs::is_empty(d.file("folder")));
         expect_only(d, {"folder"});
       }},
      {"a name in /proc is written straight, as the shell would", [](const TempDir&) { return std::string("/proc/t.csv"); },
       "purlin: cannot write /proc/t.csv: No such file or directory\n", 1, "",
       [](const TempDir&, const std::string&) {}},
      {"a name with a control character",
       [](const TempDir& d) { return d.file("no-such-folder/t\x1b[2J.csv"); },
       "purlin: cannot write DIR/no-such-folder/t\\e[2J.csv: the folder DIR/no-such-folder cannot take a new "
       "file (No such file or directory)\n",
       1, "", [](const TempDir& d, const std::string&) { expect_only(d, {}); }},
  };
  // Run once, before the cases, since the same table serves them all.
  const std::string table = run_program({.arguments = csv_table}).out;
  for (const OutputCase& c : cases) {
    TempDir dir;
    // prepare is called while the arguments are being built, so what it makes is in place before
    // the program starts.
    ProgramResult result = run_program({.arguments = with(csv_table, {"-o", c.prepare(dir)})});
    std::string err = c.err;
    // Replaces each "DIR" in turn; the case with a control character has two. The search begins
    // again from the start every time, so the loop ends on the condition that the folder's own
    // path does not contain "DIR".
    for (std::size_t at; (at = err.find("DIR")) != std::string::npos;) err.replace(at, 3, dir.path());
    EXPECT_EQ(result.err, err) << c.what;
    EXPECT_EQ(result.exit_status, c.status) << c.what;
    EXPECT_EQ(result.out, c.out == "TABLE" ? table : c.out) << c.what;
    c.after(dir, table);
  }
}

/// An empty name is no file, as the shell's > '' is refused: nothing is written anywhere.
TEST(OutputFile, AnEmptyNameIsNoSuchFile) {
  // One command that only writes, one that also prints, and one that is not a table, so that the
  // refusal is seen to hold across them.
  const Arguments commands[] = {
      csv_table,
      with(small_table, {"--print"}),
      {"check", "--section", "C-150x50x20x2.3", "--span", "4.5", "--slope", "30", "--dead", "30"},
  };
  for (const Arguments& command : commands) {
    TempDir dir;
    ProgramResult result = run_program({.environment = no_print_server(dir.path()),
                                        .working_directory = dir.path(),
                                        .arguments = with(command, {"-o", ""})});
    EXPECT_EQ(result.out, "") << command[0];
    // Only the ending is compared, which leaves room for a command with --print to say something
    // about the printout first.
    EXPECT_TRUE(result.err.ends_with("purlin: cannot write '': No such file or directory\n")) << result.err;
    EXPECT_EQ(result.exit_status, 1) << command[0];
  }
}

/// -o writes a file only where the user may write it, as the shell's > tests it: the file's own
/// permission, not the folder's. Run as an unprivileged user, in a folder of that user's.
TEST(OutputFile, AFileTheUserMayNotWriteIsLeftAsItWas) {
  // Root passes the permission checks on files, so under root the program is run as user 65534.
  // Otherwise the tests' own user is unprivileged already, and the program runs as that user.
  const bool root = ::geteuid() == 0;
  const int user = root ? 65534 : -1;  // nobody
  const uid_t owner = root ? 65534 : ::geteuid();
  const struct {
    const char* what;
    mode_t mode;
    bool the_users;  // the file is the user's own, else root's (as root only)
    bool written;
  } cases[] = {
      {"the user's own file, read-only", 0444, true, false},
      {"root's file, writable by its owner only", 0644, false, false},
      {"the user's own file, writable", 0644, true, true},
  };
  std::vector<std::pair<std::string, std::string>> environment;
#ifdef PURLIN_COVERAGE
  // The user may not write the build's coverage counters: it leaves its own where it may (and
  // they count for nothing), so that its standard error holds only what the program said.
  TempDir counters;
  // The folder is given to the user the program runs as, or that user could not write the counters
  // there. GCOV_PREFIX is put before the path at which the counters would be written.
  ASSERT_EQ(::chown(counters.path().c_str(), owner, owner), 0);
  environment.emplace_back("GCOV_PREFIX", counters.path());
#endif
  for (const auto& c : cases) {
    // A file owned by root can be set up only by root, so that case is left out for other users.
    if (!c.the_users && !root) continue;
    TempDir dir;
    // With the folder in the user's hands, replacing a file in it by a rename would succeed
    // whatever the file's mode. A refusal can thus come only from the file's own permission, which
    // is what is tested.
    ASSERT_EQ(::chown(dir.path().c_str(), owner, owner), 0);
    dir.write_file("t.csv", "old\n");
    // The mode is set after the text is written: an unprivileged user could not open a file of
    // mode 0444 to write it.
    ASSERT_EQ(::chmod(dir.file("t.csv").c_str(), c.mode), 0);
    if (c.the_users) {
      ASSERT_EQ(::chown(dir.file("t.csv").c_str(), owner, owner), 0);
    }
    ProgramResult result = run_program(
        {.environment = environment, .arguments = with(csv_table, {"-o", dir.file("t.csv")}), .user = user});
    const struct stat after = node_of(dir.file("t.csv"));
    // Holds for the written case too: the file must come out with the owner and mode it had,
    // whether it was replaced or left alone.
    EXPECT_EQ(after.st_uid, c.the_users ? owner : 0u) << c.what;
    EXPECT_EQ(after.st_mode & 07777, c.mode) << c.what;
    expect_only(dir, {"t.csv"});
    if (c.written) {
      EXPECT_EQ(result.exit_status, 0) << c.what << ": " << result.err;
      EXPECT_EQ(dir.read_file("t.csv"), run_program({.arguments = csv_table}).out) << c.what;
    } else {
      EXPECT_EQ(result.err, "purlin: cannot write " + dir.file("t.csv") + ": Permission denied\n") << c.what;
      EXPECT_EQ(result.exit_status, 1) << c.what;
      EXPECT_EQ(dir.read_file("t.csv"), "old\n") << c.what;
    }
  }
}

// The name has no slash, so there is no folder part to make a temporary file in; the working
// folder must stand in for it, and be left with t.csv alone.
TEST(OutputFile, ANameWithoutAFolderIsWrittenInTheWorkingFolder) {
  TempDir dir;
  dir.write_file("t.csv", "old\n");
  ProgramResult result = run_program({.working_directory = dir.path(), .arguments = with(csv_table, {"-o", "t.csv"})});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(dir.read_file("t.csv"), run_program({.arguments = csv_table}).out);
  expect_only(dir, {"t.csv"});
}

// The two outputs of one run are independent: the file takes its own format, while the kept
// printout must equal what the report command prints. Status 1 comes from the printing, which has
// no server, although the file was written.
TEST(OutputFile, APrintoutIsTheReportWhateverFormatTheFileIs) {
  const Arguments& report = small_report;
  const struct {
    Arguments arguments;
    std::string file;
    std::string starts;  // of the file
  } cases[] = {
      {csv_table, "t.csv", "input,value,unit"},
      {report, "t.pdf", "%PDF-"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ProgramResult result = run_program(
        {.environment = no_print_server(dir.path()),
         .arguments = with(c.arguments, {"--print", "-o", dir.file(c.file)})});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_TRUE(dir.read_file(c.file).starts_with(c.starts)) << c.file;
    const std::vector<std::string> kept = kept_printouts(dir.path());
    ASSERT_EQ(kept.size(), 1u) << result.err;
    EXPECT_EQ(contents_of(kept[0]), run_program({.arguments = report}).out) << c.file;
  }
}

TEST(OutputFile, AFifoIsWrittenIntoAndStaysAFifo) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  std::string read;
  // Opening a FIFO for reading waits for a writer, so the reading needs a thread of its own while
  // the program runs. The text is looked at only after the join, when the thread has finished with
  // it.
  std::thread reader([&] { read = contents_of(dir.file("fifo")); });
  ProgramResult result = run_program({.arguments = with(csv_table, {"-o", dir.file("fifo")})});
  reader.join();
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(read, run_program({.arguments = csv_table}).out);
  EXPECT_TRUE(S_ISFIFO(node_of(dir.file("fifo")).st_mode));
}

// The program runs as root here, so a file made to replace the old one would belong to root unless
// it were handed over. Both the user and the group must come through as 65534.
TEST(OutputFile, AnOldFileKeepsItsOwnerWhereTheSystemAllows) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  TempDir dir;
  dir.write_file("t.csv", "old\n");
  ASSERT_EQ(::chown(dir.file("t.csv").c_str(), 65534, 65534), 0);
  ProgramResult result = run_program({.arguments = with(csv_table, {"-o", dir.file("t.csv")})});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(node_of(dir.file("t.csv")).st_uid, 65534u);
  EXPECT_EQ(node_of(dir.file("t.csv")).st_gid, 65534u);
}

// No --format is given, so the ending alone decides. The first bytes of the file tell which format
// was written.
TEST(OutputFile, TheEndingChoosesTheFormatWhateverItsCase) {
  const struct {
    Arguments arguments;
    std::string file;
    std::string starts;
  } cases[] = {
      {small_table, "t.PDF", "%PDF-"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30"}, "s.Pdf", "%PDF-"},
      {{"chart", "--slope", "25", "--ix", "100", "--zx", "20", "--load", "60"}, "c.SVG", "<?xml"},
      {{"chart", "--slope", "25", "--ix", "100", "--zx", "20", "--load", "60"}, "c.PNG", "\x89PNG"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ProgramResult result = run_program({.arguments = with(c.arguments, {"-o", dir.file(c.file)})});
    EXPECT_EQ(result.exit_status, 0) << c.file << ": " << result.err;
    EXPECT_TRUE(dir.read_file(c.file).starts_with(c.starts)) << c.file;
  }
}

/// Standard output that takes nothing, or only part: one line, status 1, whatever the command.
TEST(OutputFile, AFailedWriteToStandardOutputIsSaidForEveryCommand) {
  const Arguments commands[] = {
      csv_table,
      with(small_table, {"--format", "json"}),
      {"sections"},
      {"select", "--load", "150", "--span", "4"},
      {"select", "--span", "4.5", "--slope", "30", "--dead", "30", "--wind", "-150", "--sag-rods", "1"},
      {"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30"},
      {"--help"},
      {"--version"},
  };
  const struct {
    const char* what;
    ProgramRun run;
    std::string reason;
  } outputs[] = {
      {"a full device", {.stdout_path = "/dev/full"}, "No space left on device"},
      {"a pipe nobody reads", {.stdout_reader_gone = true}, "Broken pipe"},
      {"no standard output", {.close_stdout = true}, "Bad file descriptor"},
  };
  for (const auto& o : outputs) {
    for (const Arguments& command : commands) {
      // A copy is taken for each command, so that the output's setup stays as the table gives it
      // while the arguments change.
      ProgramRun run = o.run;
      run.arguments = command;
      ProgramResult result = run_program(run);
      // For the pipe, this line can appear only if the program outlives SIGPIPE, whose default
      // action would end it with nothing said. The write must fail with an error that the program
      // then reports.
      EXPECT_EQ(result.err, "purlin: cannot write to standard output: " + o.reason + "\n") << o.what << ", " << command[0];
      EXPECT_EQ(result.exit_status, 1) << o.what << ", " << command[0];
    }
  }
}

/// A terminal at a UTF-8 locale gets the report converted; a failed write is said as the
/// terminal's device said it.
TEST(OutputFile, AFailedWriteToAUtf8TerminalIsSaidInTheSystemsOwnWords) {
  const std::pair<std::string, std::string> failures[] = {
      {"ENOSPC", "No space left on device"}, {"EDQUOT", "Disk quota exceeded"},
      {"EPIPE", "Broken pipe"},              {"EACCES", "Permission denied"},
      {"EIO", "Input/output error"},         {"EFBIG", "File too large"},
  };
  for (const auto& [error, reason] : failures) {
    // The named error is made to come from a write to the terminal, so each reason can be tested
    // without a device that really fails so. The expected words are the system's own for that
    // error.
    ProgramResult result = run_program(
        {.terminal = true, .locale = "C.UTF-8", .arguments = small_table, .failing_calls = "write@/dev/pts:1:" + error});
    EXPECT_EQ(result.out, "") << error;
    EXPECT_EQ(result.err, "purlin: cannot write to standard output: " + reason + "\n") << error;
    EXPECT_EQ(result.exit_status, 1) << error;
  }
}

TEST(OutputFile, ATerminalAtAnyOtherLocaleGetsTheShiftJisAsItIs) {
  ProgramResult terminal = run_program({.terminal = true, .locale = "C", .arguments = small_report});
  EXPECT_EQ(terminal.out, run_program({.arguments = small_report}).out);
  EXPECT_EQ(terminal.err, "");
  EXPECT_EQ(terminal.exit_status, 0);
}

// A dash sends the CSV to standard output while --print still keeps the report, so both outputs
// are checked from one run.
TEST(OutputFile, PrintedAndShownWithDashOOfADash) {
  TempDir dir;
  ProgramResult result = run_program(
      {.environment = no_print_server(dir.path()), .arguments = with(csv_table, {"--print", "-o", "-"})});
  EXPECT_EQ(result.out, run_program({.arguments = csv_table}).out);
  EXPECT_EQ(result.exit_status, 1);  // not printed: kept
  const std::vector<std::string> kept = kept_printouts(dir.path());
  ASSERT_EQ(kept.size(), 1u) << result.err;
  EXPECT_EQ(contents_of(kept[0]), run_program({.arguments = small_report}).out);
}

// Going past a file size limit raises SIGXFSZ, which ends a process by default. The messages
// expected here need the program to survive it and see the write fail with EFBIG instead.
TEST(OutputFile, AFileThatMayGrowNoLargerIsAFailedWriteNotADeath) {
  TempDir dir;
  // Standard output into such a file, and -o: the limit is a failed write, said.
  ProgramResult shown = run_program(
      {.stdout_path = dir.file("shown.csv"), .arguments = csv_table, .file_size_limit = 100});
  EXPECT_EQ(shown.err, "purlin: cannot write to standard output: File too large\n");
  EXPECT_EQ(shown.exit_status, 1);
  ProgramResult written =
      run_program({.arguments = with(csv_table, {"-o", dir.file("t.csv")}), .file_size_limit = 100});
  EXPECT_EQ(written.err, "purlin: cannot write " + dir.file("t.csv") + ": File too large\n");
  EXPECT_EQ(written.exit_status, 1);
  // shown.csv was opened as standard output before anything was written, so it stays. Neither
  // t.csv nor a temporary file may be left from the second run.
  expect_only(dir, {"shown.csv"});
  // A printout that cannot be kept whole stands under no name at all.
  TempDir data_home;
  // A folder of its own, so that the list of kept printouts holds nothing from the runs above.
  ProgramResult printed = run_program(
      {.environment = no_print_server(data_home.path()),
       .arguments = with(small_table, {"--print"}),
       .file_size_limit = 1000});
  EXPECT_TRUE(printed.err.ends_with(".prn could not be written (File too large)\n")) << printed.err;
  EXPECT_EQ(printed.exit_status, 1);
  EXPECT_TRUE(kept_printouts(data_home.path()).empty());
}

}  // namespace
}  // namespace purlin::testing
