// The dialog in the test's own process, on devices the test gives its session's console: a
// script of answers as the keyboard, a file as the screen. The whole session must be the
// transcript the built program writes through pipes, and its end the menu's stop.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/dialog.h"
#include "app/session.h"
#include "console/fd_device.h"
#include "record/collected_output.h"
#include "support/files.h"
#include "support/program_run.h"

namespace purlin {
namespace {

/// Answers from a string, delivered a few bytes a read, as a slow pipe would.
class ScriptedAnswers final : public StreamInput {
 public:
  explicit ScriptedAnswers(std::string answers) : StreamInput(-1), answers_(std::move(answers)) {}

 protected:
  long read_raw(char* buffer, std::size_t capacity) override {
    std::size_t n = std::min({capacity, answers_.size() - taken_, std::size_t{3}});
    answers_.copy(buffer, n, taken_);
    taken_ += n;
    return static_cast<long>(n);
  }

 private:
  std::string answers_;
  std::size_t taken_ = 0;
};

TEST(DialogOnGivenDevices, ASessionIsTheTranscriptOfThePipes) {
  const std::string sessions = std::string(PURLIN_GOLDEN_DIR) + "/sessions/";
  const std::string answers = testing::contents_of(sessions + "menu_paths.answers");
  testing::TempDir dir;
  const std::string screen = dir.file("screen");
  const int screen_fd = open(screen.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(screen_fd, 0);
  ConsoleDevices devices;
  devices.screen = std::make_unique<FdOutput>(screen_fd);
  devices.keyboard = std::make_unique<ScriptedAnswers>(answers);
  Session session(std::move(devices));
  EXPECT_EQ(Dialog(session).run(), 0);  // the menu's 4
  session.close_all_units();
  close(screen_fd);
  EXPECT_EQ(testing::contents_of(screen), testing::contents_of(sessions + "menu_paths.pipe"));
}

/// Sets an environment variable for the test's life.
class SetVariable {
 public:
  SetVariable(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~SetVariable() { unsetenv(name_); }

 private:
  const char* name_;
};

TEST(SessionUnits, ThePrinterStaysOpenUntilItIsClosedOrOpenedAfresh) {
  testing::TempDir home;
  const SetVariable server("CUPS_SERVER", home.file("no-server.sock"));
  const SetVariable data_home("XDG_DATA_HOME", home.path());
  ConsoleDevices devices;
  auto screen = std::make_unique<CollectedOutput>();
  CollectedOutput& shown = *screen;
  devices.screen = std::move(screen);
  devices.keyboard = std::make_unique<ScriptedAnswers>("");
  Session session(std::move(devices));
  session.open_printer("A").write_record({text(" first table")});
  session.console().output().write_record({text(" on screen")});
  ::testing::internal::CaptureStderr();
  // Closing the screen finishes its line; the printer's job is not handed over with it.
  session.close_unit(session.console().output());
  EXPECT_EQ(shown.take(), "on screen\r\n");
  EXPECT_EQ(testing::kept_printouts(home.path()).size(), 0u);
  // A printer opened afresh hands over the job of the one before: no server, so it is kept.
  session.open_printer("B");
  EXPECT_EQ(testing::kept_printouts(home.path()).size(), 1u);
  session.close_all_units();  // B holds nothing to print
  const std::string notices = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::kept_printouts(home.path()).size(), 1u);
  EXPECT_EQ(testing::count_of(notices, "purlin: the printout was not printed: "), 1u) << notices;
}

}  // namespace
}  // namespace purlin
