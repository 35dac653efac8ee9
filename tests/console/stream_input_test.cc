// Answer lines from a file or a pipe: the stream device and the line reader together, on a pipe
// the test has filled and closed.
#include "console/fd_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "record/line_reader.h"
#include "support/program_end.h"

namespace purlin {
namespace {

TEST(FdOutput, AFullDeviceIsNoSpaceAndAClosedOneLosesTheBytes) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  FdOutput device(full);
  EXPECT_EQ(device.write("text"), WriteOutcome::no_space);
  close(full);
  EXPECT_EQ(FdOutput(-1).write("text"), WriteOutcome::lost);
}

/// Lines read from a pipe the test has filled and closed.
class StreamInputTest : public ::testing::Test {
 protected:
  void feed(const std::string& bytes) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(ends[1]);
    fd_ = ends[0];
    device_.emplace(fd_);
  }
  InputDevice& input() { return *device_; }
  void TearDown() override { close(fd_); }
  /// The next line, or a marker of how the search for it ended.
  std::string next_line(LineReader& unit) {
    switch (unit.begin_line()) {
      case LineStatus::end_of_file: return "<eof>";
      case LineStatus::read_error: return "<error>";
      case LineStatus::too_long: return "<too long>";
      case LineStatus::ok: break;
    }
    std::string line(unit.line_prefix());
    unit.skip_line();
    return line;
  }
  int fd_ = -1;
  std::optional<StreamInput> device_;
};

TEST_F(StreamInputTest, LinesArriveOneByOneWhateverTheirLineEnd) {
  feed("1\r\n2\nlast");
  LineReader unit(input(), "CON");
  EXPECT_EQ(next_line(unit), "1");
  EXPECT_EQ(next_line(unit), "2");
  EXPECT_EQ(next_line(unit), "last");
  EXPECT_EQ(next_line(unit), "<eof>");
}

TEST_F(StreamInputTest, CtrlZEndsTheInputOnlyAtTheEndOfALine) {
  feed("a\x1a\n\x1a\r\nb\x1a" "c\n\x1a\x1a\0");
  LineReader unit(input(), "CON");
  EXPECT_EQ(next_line(unit), "<eof>");
  EXPECT_EQ(next_line(unit), "<eof>");
  EXPECT_EQ(next_line(unit), "b\x1a" "c");
}

TEST_F(StreamInputTest, CtrlZAndNulAtTheEndOfTheInputAreDropped) {
  feed(std::string("x\n7\x1a\0\x1a", 6));
  LineReader unit(input(), "CON");
  EXPECT_EQ(next_line(unit), "x");
  EXPECT_EQ(next_line(unit), "7");
}

TEST_F(StreamInputTest, NulBytesAreDroppedAndAnEndlessRunOfThemIsAnEndOfInput) {
  // 4096 NUL bytes in a row end the input where the last of them stands: that end finishes a
  // line it cuts short, as the end of a file does, or is an end of file of its own. What
  // follows, even in the same read, is read on after it.
  const std::string run(4096, '\0');
  feed(std::string("a\0b\nc", 6) + run + "d\n" + run + "e\n");
  LineReader unit(input(), "CON");
  EXPECT_EQ(next_line(unit), "ab");
  EXPECT_EQ(next_line(unit), "c");
  EXPECT_EQ(next_line(unit), "d");
  EXPECT_EQ(next_line(unit), "<eof>");
  EXPECT_EQ(next_line(unit), "e");
  EXPECT_EQ(next_line(unit), "<eof>");
}

TEST_F(StreamInputTest, InputOfOnlyCtrlZAndNulIsEmpty) {
  feed(std::string("\x1a\0\x1a", 3));
  LineReader unit(input(), "CON");
  EXPECT_EQ(next_line(unit), "<eof>");
}

TEST_F(StreamInputTest, ALongLineOnAPipeContinuesAndIsSkippedWhole) {
  feed(std::string(300, 'x') + "\nnext\n");
  LineReader unit(input(), "CON");
  ASSERT_EQ(unit.begin_line(), LineStatus::ok);
  EXPECT_EQ(unit.line_prefix(), std::string(132, 'x'));
  unit.skip_line();
  EXPECT_EQ(next_line(unit), "next");
}

TEST_F(StreamInputTest, AFailedFieldLeavesTheRestOfItsLine) {
  feed("x\n");
  LineReader unit(input(), "CON");
  ASSERT_EQ(unit.begin_line(), LineStatus::ok);
  unit.consume(1);
  EXPECT_EQ(next_line(unit), "");
  EXPECT_EQ(next_line(unit), "<eof>");
}

TEST_F(StreamInputTest, InputEndedForGoodEndsTheProgramOnTheSecondEmptyRead) {
  feed("");
  LineReader unit(input(), "CON");
  EXPECT_EQ(next_line(unit), "<eof>");
  testing::ProgramEnding end = testing::ending_of([&] { unit.begin_line(); });
  EXPECT_EQ(end.status, 1);
  EXPECT_TRUE(end.report.starts_with("\r\nrun-time error F6501: READ(CON)")) << end.report;
}

}  // namespace
}  // namespace purlin
