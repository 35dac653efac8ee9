// The console's devices and reads on pipes the test holds both ends of: what a typed line and a
// typed command become, and how a read ends when the screen's reader has gone.
#include "console/console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "console/fd_device.h"
#include "console/utf8_terminal.h"
#include "record/collected_output.h"
#include "support/program_end.h"

namespace purlin {
namespace {

const std::string write_refused = "\r\nrun-time error F6421: WRITE(CON)";

/// A pipe, both of its ends the test's.
class Pipe {
 public:
  Pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe2";
    reader_ = ends[0];
    writer_ = ends[1];
  }
  ~Pipe() {
    close_reader();
    close_writer();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int reader() const { return reader_; }
  int writer() const { return writer_; }
  void put(const std::string& bytes) const {
    ASSERT_EQ(write(writer_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  std::string take() const {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(reader_, buffer, sizeof buffer)) > 0;) bytes.append(buffer, std::size_t(n));
    return bytes;
  }
  void close_reader() {
    if (reader_ >= 0) close(reader_);
    reader_ = -1;
  }
  void close_writer() {
    if (writer_ >= 0) close(writer_);
    writer_ = -1;
  }

 private:
  int reader_ = -1;
  int writer_ = -1;
};

/// A console whose keyboard is the pipe `typed` (read as a terminal is, for the pause), whose
/// screen is kept, and whose screen's reader is watched on `watched` (-1: none).
ConsoleDevices devices_on(const Pipe& typed, int watched = -1) {
  ConsoleDevices devices;
  devices.screen = std::make_unique<CollectedOutput>();
  devices.keyboard = std::make_unique<StreamInput>(typed.reader(), watched);
  devices.typed_fd = typed.reader();
  devices.watched_output = watched;
  return devices;
}

std::string shown(std::optional<std::size_t> length, const char* answer) {
  return length ? std::string(answer, *length) : "<not run>";
}

TEST(TypedCommand, ComesWithoutItsLineEndAndALineLongerThanATerminalLineIsNone) {
  Pipe typed;
  Console console(devices_on(typed));
  char answer[128];
  const std::pair<std::string, std::string> cases[] = {
      {"dir /w\n", "dir /w"},
      {"dir /w\r\n", "dir /w"},  // a terminal that sends CR LF
      // More than a terminal hands over as one line: no command, and its rest is read away,
      // so that it cannot become the next answer.
      {std::string(5000, 'x') + "\n", "<not run>"},
      {"ver\n", "ver"},
  };
  for (const auto& [line, command] : cases) {
    typed.put(line);
    EXPECT_EQ(shown(console.read_command_line(answer, sizeof answer), answer), command) << line.size();
  }
}

TEST(WatchedScreen, AReaderGoneBeforeOrDuringAReadEndsTheProgram) {
  ::signal(SIGPIPE, SIG_IGN);
  // Before: the question was asked of nobody. During: the pause waits on.
  for (bool gone_before : {true, false}) {
    Pipe typed, screen;
    Console console(devices_on(typed, screen.writer()));
    if (gone_before) screen.close_reader();
    std::thread goes([&] {
      if (gone_before) return;
      usleep(200 * 1000);
      screen.close_reader();
    });
    char answer[128];
    testing::ProgramEnding end = testing::ending_of([&] {
      if (gone_before) {
        std::int32_t choice = 0;
        console.read_choice(OnFailure::return_status, choice);
      } else {
        console.read_command_line(answer, sizeof answer);
      }
    });
    goes.join();
    EXPECT_TRUE(end.ended) << gone_before;
    EXPECT_EQ(end.status, 1) << gone_before;
    EXPECT_TRUE(end.report.starts_with(write_refused)) << end.report;
  }
}

TEST(StreamInput, AReadWaitingForAScreenWithoutReaderIsGivenUp) {
  Pipe input, screen;
  screen.close_reader();
  StreamInput device(input.reader(), screen.writer());
  char buffer[16];
  EXPECT_EQ(device.read(buffer, sizeof buffer).kind, ReadResult::Kind::output_gone);
}

TEST(StreamInput, AnEndlessNulRunWithinOneReadEndsTheInputAfterTheBytesBeforeIt) {
  Pipe input;
  input.put("ab" + std::string(StreamInput::nul_run_limit, '\0') + "cd\n");
  input.close_writer();
  StreamInput device(input.reader());
  char buffer[2 * StreamInput::nul_run_limit];
  ReadResult first = device.read(buffer, sizeof buffer);
  ASSERT_EQ(first.kind, ReadResult::Kind::bytes);
  EXPECT_EQ(std::string(buffer, first.count), "ab");
  EXPECT_EQ(device.read(buffer, sizeof buffer).kind, ReadResult::Kind::end_of_input);
  ReadResult after = device.read(buffer, sizeof buffer);
  ASSERT_EQ(after.kind, ReadResult::Kind::bytes);
  EXPECT_EQ(std::string(buffer, after.count), "cd\n");
}

TEST(TerminalHungUp, OnlyWhenTheOtherSideHasClosed) {
  Pipe quiet, waiting, closed;
  waiting.put("1\n");
  closed.close_writer();
  EXPECT_FALSE(terminal_hung_up(quiet.reader()));
  EXPECT_FALSE(terminal_hung_up(waiting.reader()));
  EXPECT_TRUE(terminal_hung_up(closed.reader()));
}

TEST(KeyboardResult, AReadThatFailedAtATerminalThatHasHungUpIsItsEndForGood) {
  // A read under way when the terminal hangs up fails with EIO, one after it reads nothing:
  // either is the same end, whichever the timing gave.
  Pipe live, closed;
  closed.close_writer();
  for (long n : {-1L, 0L}) {
    const ReadResult hung_up = keyboard_result_of(n, closed.reader());
    EXPECT_EQ(hung_up.kind, ReadResult::Kind::end_of_input) << n;
    EXPECT_TRUE(hung_up.for_good) << n;
  }
  EXPECT_EQ(keyboard_result_of(-1, live.reader()).kind, ReadResult::Kind::failed);
  EXPECT_FALSE(keyboard_result_of(0, live.reader()).for_good);  // a Ctrl-D: this question only
}

struct TypedLineCase {
  std::string delivered;  // what one read of the terminal gave
  std::size_t capacity;
  std::string line;  // "<too long>" for a line longer than the room
};

TEST(TypedLine, EndsAsALineAndFillsTheRoomOnlyWithItsLineEnd) {
  const TypedLineCase cases[] = {
      {"1\n", 132, "1\n"},
      {std::string(131, 'x') + "\n", 132, std::string(131, 'x') + "\n"},  // exactly the room
      {std::string(132, 'x'), 132, "<too long>"},
      {"1", 132, "1\n"},                          // pushed by Ctrl-D without its line end
      {std::string("1\x1a\0", 3), 132, "1\n"},    // trailing Ctrl-Z and NUL carry nothing
      {"\x1a", 132, "\n"},
      {"12", 2, "<too long>"},
  };
  for (const TypedLineCase& c : cases) {
    std::string buffer = c.delivered;
    buffer.resize(c.capacity);
    ReadResult result = typed_line(buffer.data(), c.delivered.size(), c.capacity);
    const std::string line =
        result.kind == ReadResult::Kind::too_long ? "<too long>" : buffer.substr(0, result.count);
    EXPECT_EQ(line, c.line) << c.delivered.size();
  }
}

TEST(Utf8TerminalInput, ALineThatFillsTheRoomLeavesTheNextForTheNextRead) {
  // Two lines in one read of the terminal, as a terminal without line editing may deliver them.
  Pipe typed;
  typed.put(std::string(131, 'x') + "\n2\n");
  typed.close_writer();
  Utf8TerminalInput keyboard(typed.reader());
  char buffer[132];
  ReadResult first = keyboard.read(buffer, sizeof buffer);
  ASSERT_EQ(first.kind, ReadResult::Kind::bytes);
  EXPECT_EQ(first.count, 132u);
  ReadResult second = keyboard.read(buffer, sizeof buffer);
  ASSERT_EQ(second.kind, ReadResult::Kind::bytes);
  EXPECT_EQ(std::string(buffer, second.count), "2\n");
}

TEST(Utf8TerminalOutput, ALongWriteGoesOutInWholeCharactersAndStopsAtAFailure) {
  std::string shift_jis, utf8;
  for (int i = 0; i < 300; ++i) shift_jis += "\x95\xea", utf8 += "\xe6\xaf\x8d";  // 母
  Pipe screen;
  EXPECT_EQ(Utf8TerminalOutput(screen.writer()).write(shift_jis), WriteOutcome::written);
  screen.close_writer();
  EXPECT_EQ(screen.take(), utf8);
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  EXPECT_EQ(Utf8TerminalOutput(full).write(shift_jis), WriteOutcome::no_space);
  close(full);
}

}  // namespace
}  // namespace purlin
