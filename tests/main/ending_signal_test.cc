// The program killed mid-way by an ending signal: it dies of the signal as the shell expects,
// leaves no part-written file and no process behind, and a printout on its way is kept.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/program_run.h"

namespace purlin::testing {
namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

const Arguments table = {"table", "--slope", "25", "--ix", "100", "--zx", "20"};

/// The processes still running with `marker` in their environment.
int processes_marked(const std::string& marker) {
  int count = 0;
  std::error_code none;
  for (const auto& entry : fs::directory_iterator("/proc", none)) {
    const std::string environment = contents_of(entry.path().string() + "/environ");
    if (environment.find(marker) != std::string::npos) ++count;
  }
  return count;
}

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

const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

TEST(EndingSignal, AFileBeingWrittenIsNeitherReplacedNorLeftHalfWritten) {
  for (int signal : ending_signals) {
    TempDir dir;
    dir.write_file("t.csv", "the old table\n");
    Arguments arguments = table;
    arguments.insert(arguments.end(), {"--format", "csv", "-o", dir.file("t.csv")});
    // Held in the flush to the disk, the whole table written to the new file.
    ProgramResult result = run_program(
        {.arguments = arguments, .signal = signal, .signal_after_ms = 700, .failing_calls = "fsync:1:sleep"});
    EXPECT_EQ(result.exit_status, 1000 + signal) << strsignal(signal);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"t.csv"}) << strsignal(signal);
    EXPECT_EQ(dir.read_file("t.csv"), "the old table\n");
  }
}

struct Delivery {
  const char* what;
  Arguments arguments;
  std::string input;
  int status;  // of a run not killed
};

/// A printout on its way to a server that never answers, given up at a signal.
TEST(EndingSignal, APrintoutOnItsWayIsKeptAndNoPrintingProcessIsLeft) {
  Arguments print = table;
  print.push_back("--print");
  const Delivery deliveries[] = {
      {"table --print", print, "", 1},
      {"the dialog's printer", {}, "1\n1\n\n25\n100\n20\n\n4\n", 0},
  };
  for (const Delivery& d : deliveries) {
    for (int signal : ending_signals) {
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
                                          .signal_after_ms = 1000});
      const std::string context = std::string(d.what) + ", " + strsignal(signal);
      EXPECT_EQ(result.exit_status, 1000 + signal) << context;
      const std::string folder = home.file("purlin/unprinted");
      const std::vector<std::string> kept = names_in(folder);
      ASSERT_EQ(kept.size(), 1u) << context;
      EXPECT_EQ(contents_of(folder + "/" + kept[0]), run_program({.arguments = table}).out) << context;
      EXPECT_NE(result.err.find("purlin: the printout was not printed: the program was stopped by " +
                                std::string("SIG") + sigabbrev_np(signal) +
                                "; it is kept in " + folder + "/" + kept[0] + "\n"),
                std::string::npos)
          << context << ": " << result.err;
      EXPECT_EQ(processes_marked(marker), 0) << context;
    }
  }
}

}  // namespace
}  // namespace purlin::testing
