// The record layer on the console's own file-descriptor devices, as the program drives it.
#include "record/text_unit.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/fd_device.h"

namespace purlin {
namespace {

/// A unit writing into a pipe whose bytes the test reads back.
struct CapturePipe {
  CapturePipe() { EXPECT_EQ(pipe2(ends, O_NONBLOCK), 0); }
  ~CapturePipe() {
    close(ends[0]);
    close(ends[1]);
  }
  int ends[2] = {-1, -1};
};

class OutputUnitTest : public ::testing::Test {
 protected:
  std::string written() {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(pipe_.ends[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    return bytes;
  }
  CapturePipe pipe_;
  FdOutput device_{pipe_.ends[1]};
  TextUnit unit_{&device_, nullptr, "CON"};
};

TEST_F(OutputUnitTest, LineStartBytesFollowCarriageControlAndOwedLineEnd) {
  unit_.write_plain({"\x1b", "[2J"});
  EXPECT_EQ(written(), "\x1b[2J");  // nothing owed yet: no line start
  unit_.write_record({text(" a")});
  EXPECT_EQ(written(), "\r\na");
  unit_.write_record({text("0b")});
  EXPECT_EQ(written(), "\r\n\r\nb");
  unit_.write_record({text("1")});
  EXPECT_EQ(written(), "\r\n\f\b \r");
  unit_.write_record({text("+c")});
  EXPECT_EQ(written(), "\rc");
  unit_.finish_line();
  EXPECT_EQ(written(), "\r\n");
  unit_.write_record({text("0d")});  // nothing owed: "0" gives one line end only
  EXPECT_EQ(written(), "\r\nd");
  unit_.finish_line();
  unit_.write_record({text(" e")});
  EXPECT_EQ(written(), "\r\ne");
}

TEST_F(OutputUnitTest, SkipsFillOnlyBeforeText) {
  unit_.write_record({text(" "), skip(67), text("Unit:Kg/m2")});
  EXPECT_EQ(written(), std::string(67, ' ') + "Unit:Kg/m2");
  unit_.write_record({text(" x"), skip(5)});
  EXPECT_EQ(written(), "\r\nx");
}

TEST_F(OutputUnitTest, FieldsAreEditedIntoTheRecord) {
  unit_.write_record({text(" "), real_field(6, 2), skip(2), integer_field(6), text_field(4),
                      text("|")},
                     {1.0f, 9247, "AB"});
  EXPECT_EQ(written(), "  1.00    9247AB  |");
}

TEST_F(OutputUnitTest, ALayoutEndingInARecordBreakEndsWithAnEmptyRecord) {
  unit_.write_record({text(" x")});
  unit_.write_record({text(" heading"), record_break()});
  EXPECT_EQ(written(), "x\r\nheading\r\n");
}

TEST_F(OutputUnitTest, ARecordAfterAPromptContinuesItsLine) {
  unit_.write_record({text(" x")});
  unit_.write_record({text(" prompt: "), no_advance()});
  EXPECT_TRUE(unit_.line_open());
  unit_.write_plain({});  // written whole, its carriage-control blank as text
  unit_.write_plain({" message"});
  EXPECT_EQ(written(), "x\r\nprompt:  \r\n message");
}

TEST_F(OutputUnitTest, PlainItemsBreakAtSeventyNineBytes) {
  unit_.write_plain({std::string(80, 'a')});
  EXPECT_EQ(written(), std::string(79, 'a') + "\r\na");
  unit_.write_plain({std::string(79, 'b')});
  EXPECT_EQ(written(), "\r\n" + std::string(79, 'b') + "\r\n");
  unit_.write_plain({std::string(40, 'c'), std::string(40, 'd')});
  EXPECT_EQ(written(), "\r\n" + std::string(40, 'c') + std::string(39, 'd') + "\r\nd");
}

TEST_F(OutputUnitTest, ARecordLongerThanTheBufferIsOneLine) {
  unit_.write_record({text(" x")});
  std::string body(139, 'y');
  unit_.write_record({text(" "), text(body)});
  unit_.write_record({text(" z")});
  EXPECT_EQ(written(), "x\r\n" + body + "\r\nz");
  // Its fields are edited in their places, also past the buffer's end.
  unit_.write_record({text(" "), text(std::string(125, 'a')), integer_field(6), skip(2),
                      real_field(6, 2)},
                     {1234567, 1.5f});
  EXPECT_EQ(written(), "\r\n" + std::string(125, 'a') + "******    1.50");
}

TEST_F(OutputUnitTest, PendingLineEndIsWrittenButStaysOwed) {
  unit_.write_record({text(" x")});
  unit_.write_pending_line_end();
  unit_.write_pending_line_end();
  unit_.write_record({text(" y")});
  EXPECT_EQ(written(), "x\r\n\r\n\r\ny");
  EXPECT_TRUE(unit_.line_end_pending());
}

TEST(OutputUnitDeathTest, ADeviceWithNoSpaceEndsTheProgram) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  FdOutput device(full);
  TextUnit unit(&device, nullptr, "CON");
  EXPECT_EXIT(unit.write_record({text(" text")}), ::testing::ExitedWithCode(1),
              "run-time error F6422: WRITE\\(CON\\)");
  // A record without a body writes only line-start bytes, which are not examined.
  unit.write_record({text(" ")});
  unit.write_record({text("1")});
  close(full);
}

/// A device that refuses every write, as a device does that denies access.
class RefusingDevice final : public OutputDevice {
 public:
  WriteOutcome write(std::string_view) override { return WriteOutcome::refused; }
};

TEST(OutputUnitDeathTest, ADeviceThatRefusesTheBodyEndsTheProgram) {
  RefusingDevice device;
  TextUnit unit(&device, nullptr, "PRN");
  unit.write_record({text("1")});  // line-start bytes only: not examined
  EXPECT_EXIT(unit.write_record({text(" text")}), ::testing::ExitedWithCode(1),
              "run-time error F6421: WRITE\\(PRN\\)");
}

/// A unit reading from a pipe the test has filled and closed.
class InputUnitTest : public ::testing::Test {
 protected:
  void feed(const std::string& bytes) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(ends[1]);
    fd_ = ends[0];
    device_.emplace(fd_, false);
  }
  InputDevice& input() { return *device_; }
  void TearDown() override { close(fd_); }
  /// The next line, or a marker of how the search for it ended.
  std::string next_line(TextUnit& unit) {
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
  std::optional<FdInput> device_;
};

TEST_F(InputUnitTest, LinesArriveOneByOneWhateverTheirLineEnd) {
  feed("1\r\n2\nlast");
  TextUnit unit(nullptr, &input(), "CON");
  EXPECT_EQ(next_line(unit), "1");
  EXPECT_EQ(next_line(unit), "2");
  EXPECT_EQ(next_line(unit), "last");
  EXPECT_EQ(next_line(unit), "<eof>");
}

TEST_F(InputUnitTest, CtrlZEndsTheInputOnlyAtTheEndOfALine) {
  feed("a\x1a\n\x1a\r\nb\x1a" "c\n\x1a\x1a\0");
  TextUnit unit(nullptr, &input(), "CON");
  EXPECT_EQ(next_line(unit), "<eof>");
  EXPECT_EQ(next_line(unit), "<eof>");
  EXPECT_EQ(next_line(unit), "b\x1a" "c");
}

TEST_F(InputUnitTest, TrailingCtrlZAndNulOfAReadAreDropped) {
  feed(std::string("x\n7\x1a\0\x1a", 6));
  TextUnit unit(nullptr, &input(), "CON");
  EXPECT_EQ(next_line(unit), "x");
  EXPECT_EQ(next_line(unit), "7");
}

TEST_F(InputUnitTest, NulBytesAreDroppedAndAnEndlessRunOfThemIsAnEndOfInput) {
  // 4096 NUL bytes in a row end the input where the last of them stands: that end finishes a
  // line it cuts short, as the end of a file does, or is an end of file of its own. What
  // follows, even in the same read, is read on after it.
  const std::string run(4096, '\0');
  feed(std::string("a\0b\nc", 6) + run + "d\n" + run + "e\n");
  TextUnit unit(nullptr, &input(), "CON");
  EXPECT_EQ(next_line(unit), "ab");
  EXPECT_EQ(next_line(unit), "c");
  EXPECT_EQ(next_line(unit), "d");
  EXPECT_EQ(next_line(unit), "<eof>");
  EXPECT_EQ(next_line(unit), "e");
  EXPECT_EQ(next_line(unit), "<eof>");
}

TEST_F(InputUnitTest, InputOfOnlyCtrlZAndNulIsEmpty) {
  feed(std::string("\x1a\0\x1a", 3));
  TextUnit unit(nullptr, &input(), "CON");
  EXPECT_EQ(next_line(unit), "<eof>");
}

TEST_F(InputUnitTest, ALongLineOnAPipeContinuesAndIsSkippedWhole) {
  feed(std::string(300, 'x') + "\nnext\n");
  TextUnit unit(nullptr, &input(), "CON");
  ASSERT_EQ(unit.begin_line(), LineStatus::ok);
  EXPECT_EQ(unit.line_prefix(), std::string(132, 'x'));
  unit.skip_line();
  EXPECT_EQ(next_line(unit), "next");
}

TEST_F(InputUnitTest, AFailedFieldLeavesTheRestOfItsLine) {
  feed("x\n");
  TextUnit unit(nullptr, &input(), "CON");
  ASSERT_EQ(unit.begin_line(), LineStatus::ok);
  unit.consume(1);
  EXPECT_EQ(next_line(unit), "");
  EXPECT_EQ(next_line(unit), "<eof>");
}

TEST_F(InputUnitTest, InputEndedForGoodEndsTheProgramOnTheSecondEmptyRead) {
  feed("");
  TextUnit unit(nullptr, &input(), "CON");
  EXPECT_EQ(next_line(unit), "<eof>");
  EXPECT_EXIT(unit.begin_line(), ::testing::ExitedWithCode(1),
              "run-time error F6501: READ\\(CON\\)");
}

}  // namespace
}  // namespace purlin
