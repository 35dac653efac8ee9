// The program killed mid-way by an ending signal: it dies of the signal as the shell expects,
// leaves no part-written file and no process behind, and a printout on its way is kept.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/program_run.h"

namespace purlin::testing {
namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

const Arguments& table = small_report;

/// The processes running with `marker` in their environment.
std::vector<int> processes_marked_ids(const std::string& marker) {
  std::vector<int> ids;
  std::error_code none;
  for (const auto& entry : fs::directory_iterator("/proc", none)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (contents_of(entry.path().string() + "/environ").find(marker) != std::string::npos) ids.push_back(std::stoi(name));
  }
  return ids;
}

int processes_marked(const std::string& marker) { return static_cast<int>(processes_marked_ids(marker).size()); }

/// A print server that takes every connection and never answers.
class SilentServer {
 public:
  explicit SilentServer(const std::string& path) : path_(path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(socket_, 16) != 0)
      ADD_FAILURE() << "no silent server at " << path;
  }
  ~SilentServer() { ::close(socket_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int socket_ = -1;
};

/// Every signal whose default action ends the process, as the system's signal(7) lists them,
/// but those a fault of the program's own raises (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
/// SIGSYS, SIGABRT), SIGKILL, which nothing catches, and SIGPIPE and SIGXFSZ, which the program
/// ignores so that a refused write is said.
std::vector<int> ending_signals() {
  std::vector<int> signals{SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGTERM,
                           SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR};
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
  return signals;
}

std::string name_of(int signal) {
  if (const char* name = sigabbrev_np(signal); name != nullptr) return std::string("SIG") + name;
  return "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
}

/// `check` run for every ending signal, a few at once (each run waits most of its time).
void for_every_ending_signal(const std::function<void(int signal)>& check) {
  const std::vector<int> signals = ending_signals();
  constexpr std::size_t at_once = 16;
  for (std::size_t first = 0; first < signals.size(); first += at_once) {
    std::vector<std::thread> runs;
    for (std::size_t i = first; i < std::min(signals.size(), first + at_once); ++i)
      runs.emplace_back(check, signals[i]);
    for (std::thread& run : runs) run.join();
  }
}

TEST(EndingSignal, AFileBeingWrittenIsNeitherReplacedNorLeftHalfWritten) {
  for_every_ending_signal([](int signal) {
    TempDir dir;
    dir.write_file("t.csv", "the old table\n");
    // Held in the flush to the disk, the whole table written to the new file.
    ProgramResult result = run_program({.arguments = with(small_table, {"--format", "csv", "-o", dir.file("t.csv")}),
                                        .signal = signal,
                                        .signal_after_ms = 1000,
                                        .failing_calls = "fsync:1:sleep"});
    EXPECT_EQ(result.exit_status, 1000 + signal) << name_of(signal);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"t.csv"}) << name_of(signal);
    EXPECT_EQ(dir.read_file("t.csv"), "the old table\n");
  });
}

struct Delivery {
  const char* what;
  Arguments arguments;
  std::string input;
};

/// A printout on its way to a server that never answers, given up at a signal.
TEST(EndingSignal, APrintoutOnItsWayIsKeptAndNoPrintingProcessIsLeft) {
  const Delivery deliveries[] = {
      {"table --print", with(table, {"--print"}), ""},
      {"the dialog's printer", {}, "1\n1\n\n25\n100\n20\n\n4\n"},
  };
  for (const Delivery& d : deliveries) {
    for_every_ending_signal([&](int signal) {
      TempDir home;
      SilentServer server(home.file("silent.sock"));
      const std::string marker = "PURLIN_TEST_MARKER=" + home.path();
      ProgramResult result = run_program({.input = d.input,
                                          .environment = {{"CUPS_SERVER", server.path()},
                                                          {"PRINTER", "raw"},
                                                          {"XDG_DATA_HOME", home.path()},
                                                          {"PURLIN_TEST_MARKER", home.path()}},
                                          .arguments = d.arguments,
                                          .signal = signal,
                                          .signal_after_ms = 1500});  // well into the wait
      const std::string context = std::string(d.what) + ", " + name_of(signal);
      EXPECT_EQ(result.exit_status, 1000 + signal) << context;
      const std::vector<std::string> kept = kept_printouts(home.path());
      ASSERT_EQ(kept.size(), 1u) << context;
      EXPECT_EQ(contents_of(kept[0]), run_program({.arguments = table}).out) << context;
      EXPECT_NE(result.err.find("purlin: the printout was not printed: the program was stopped by " +
                                name_of(signal) + "; it is kept in " + kept[0] + "\n"),
                std::string::npos)
          << context << ": " << result.err;
      EXPECT_EQ(processes_marked(marker), 0) << context;
    });
  }
}

/// A signal that comes just before the wait for the delivering process begins (held here in the
/// step that starts it) ends the wait at once, as one during it does: the server never answers.
TEST(EndingSignal, ASignalJustBeforeTheWaitEndsTheDelivery) {
  TempDir home;
  SilentServer server(home.file("silent.sock"));
  ProgramResult result = run_program({.environment = {{"CUPS_SERVER", server.path()},
                                                      {"PRINTER", "raw"},
                                                      {"XDG_DATA_HOME", home.path()}},
                                      .arguments = with(table, {"--print"}),
                                      .signal = SIGTERM,
                                      .signal_after_ms = 700,
                                      .failing_calls = "sigprocmask:1:sleep"});
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_status, 1000 + SIGTERM);
  const std::vector<std::string> kept = kept_printouts(home.path());
  ASSERT_EQ(kept.size(), 1u) << result.err;
  EXPECT_EQ(result.err, "purlin: the printout was not printed: the program was stopped by SIGTERM; it is kept in " +
                            kept[0] + "\n");
  EXPECT_EQ(contents_of(kept[0]), run_program({.arguments = table}).out);
}

/// A signal just after the paper pause has its answer, before the table is made: the answer is
/// read (held here right after the read that brought it), so the printout is made, kept with
/// its notice, and the program then ends by the signal.
TEST(EndingSignal, ASignalRightAfterThePaperPauseIsAnsweredKeepsThePrintout) {
  TempDir home;
  ProgramResult result = run_program({.input = "1\n1\n\n25\n100\n20\n\n4\n",
                                      .terminal = true,
                                      .environment = no_print_server(home.path()),
                                      .signal = SIGTERM,
                                      .signal_after_ms = 1500,
                                      .failing_calls = "read@pts:7:sleep-after"});  // the pause's answer
  EXPECT_EQ(result.exit_status, 1000 + SIGTERM);
  const std::vector<std::string> kept = kept_printouts(home.path());
  ASSERT_EQ(kept.size(), 1u) << result.err;
  EXPECT_EQ(result.err, "purlin: the printout was not printed: the program was stopped by SIGTERM; it is kept in " +
                            kept[0] + "\n");
  EXPECT_EQ(contents_of(kept[0]), run_program({.arguments = table}).out);
}

/// A signal during the paper pause, before it is answered, ends the run at once: nothing has
/// been printed yet, and nothing is kept.
TEST(EndingSignal, ASignalDuringThePaperPauseEndsTheRunWithNothingToKeep) {
  for (const bool terminal : {true, false}) {
    TempDir home;
    ProgramResult result = run_program({.input = "1\n1\n\n25\n100\n20\n",
                                        .terminal = terminal,
                                        .stdin_terminal = !terminal,  // kept open: the pause waits
                                        .environment = no_print_server(home.path()),
                                        .signal = SIGTERM,
                                        .signal_after_ms = 700});
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 1000 + SIGTERM) << terminal;
    EXPECT_EQ(result.err, "") << terminal;
    EXPECT_EQ(kept_printouts(home.path()).size(), 0u) << terminal;
  }
}

/// A signal after the delivery, while the printout is being kept: it is kept all the same.
TEST(EndingSignal, APrintoutBeingKeptIsKeptWhole) {
  TempDir home;
  ProgramResult result = run_program(
      {.environment = no_print_server(home.path()),
       .arguments = with(table, {"--print"}),
       .signal = SIGTERM,
       .signal_after_ms = 700,
       .failing_calls = "fsync:1:sleep"});  // held in the flush of the kept file
  EXPECT_EQ(result.exit_status, 1000 + SIGTERM);
  const std::vector<std::string> kept = kept_printouts(home.path());
  ASSERT_EQ(kept.size(), 1u) << result.err;
  EXPECT_EQ(contents_of(kept[0]), run_program({.arguments = table}).out);
  EXPECT_TRUE(result.err.ends_with("; it is kept in " + kept[0] + "\n"))
      << result.err;
}

/// A run that has already failed is still ended by a signal during its last delivery.
TEST(EndingSignal, TheLastDeliveryOfARunThatFailedEndsAtTheSignal) {
  TempDir home;
  SilentServer server(home.file("silent.sock"));
  ProgramResult result = run_program({.input = "1\n1\nX\n0\n1E37\n100\n\n",  // an overflow in the table
                                      .environment = {{"CUPS_SERVER", server.path()},
                                                      {"PRINTER", "raw"},
                                                      {"XDG_DATA_HOME", home.path()}},
                                      .signal = SIGTERM,
                                      .signal_after_ms = 1000});
  EXPECT_EQ(result.exit_status, 1000 + SIGTERM);
  EXPECT_TRUE(result.err.starts_with("\r\nrun-time error M6104: MATH\r\n")) << result.err;
  EXPECT_NE(result.err.find("the program was stopped by SIGTERM; it is kept in "), std::string::npos) << result.err;
  EXPECT_EQ(kept_printouts(home.path()).size(), 1u);
}

/// Started with SIGHUP ignored (as under nohup), neither the program nor its delivering process
/// is ended by one: the delivery runs to its bound.
TEST(EndingSignal, ASignalIgnoredAtTheStartStaysIgnoredInTheDelivery) {
  TempDir home;
  SilentServer server(home.file("silent.sock"));
  const std::string marker = "PURLIN_TEST_MARKER=" + home.path();
  std::thread hang_up([&] {
    ::usleep(1200 * 1000);
    for (int pid : processes_marked_ids(marker)) ::kill(pid, SIGHUP);
  });
  ProgramResult result = run_program({.environment = {{"CUPS_SERVER", server.path()},
                                                      {"PRINTER", "raw"},
                                                      {"XDG_DATA_HOME", home.path()},
                                                      {"PURLIN_PRINT_TIMEOUT", "3"},
                                                      {"PURLIN_TEST_MARKER", home.path()}},
                                      .ignore_hang_up_signal = true,
                                      .arguments = with(table, {"--print"})});
  hang_up.join();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(result.err.starts_with("purlin: the printout was not printed: the print server did not answer in time;"))
      << result.err;
}

}  // namespace
}  // namespace purlin::testing
