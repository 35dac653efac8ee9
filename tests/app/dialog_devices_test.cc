// The dialog in the test's own process, on devices the test gives its console: a script of
// answers as the keyboard, a file as the screen. The whole session must be the transcript the
// built program writes through pipes.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/dialog.h"
#include "console/fd_device.h"
#include "console/units.h"
#include "e2e/program_run.h"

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

std::string contents_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(DialogOnGivenDevicesDeathTest, ASessionIsTheTranscriptOfThePipes) {
  const std::string sessions = std::string(PURLIN_GOLDEN_DIR) + "/sessions/";
  const std::string answers = contents_of(sessions + "menu_paths.answers");
  testing::TempDir dir;
  const std::string screen = dir.file("screen");
  auto run_dialog = [&] {
    ConsoleDevices devices;
    devices.screen = std::make_unique<FdOutput>(open(screen.c_str(), O_WRONLY | O_CREAT, 0644));
    devices.keyboard = std::make_unique<ScriptedAnswers>(answers);
    Dialog(open_console(std::move(devices))).run();
  };
  EXPECT_EXIT(run_dialog(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(contents_of(screen), contents_of(sessions + "menu_paths.pipe"));
}

}  // namespace
}  // namespace purlin
