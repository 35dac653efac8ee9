// A descriptor owned by one object: closed once, whatever path leaves, and never a number that
// has since become another file's.
#include "runtime/unique_fd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace purlin {
namespace {

bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

int open_null() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

TEST(UniqueFd, ClosesOnceWhenItGoesAndNeverANumberTakenSince) {
  int number = -1;
  {
    UniqueFd file(open_null());
    number = file.get();
    ASSERT_TRUE(is_open(number));
  }
  EXPECT_FALSE(is_open(number));

  UniqueFd file(open_null());
  number = file.get();
  EXPECT_EQ(file.close(), 0);
  const int taken_since = open_null();  // the lowest free number: the one just closed
  ASSERT_EQ(taken_since, number);
  EXPECT_EQ(file.close(), 0);  // nothing left to close
  EXPECT_TRUE(is_open(taken_since));
  ::close(taken_since);
}

TEST(UniqueFd, ACloseThatFailsSaysWhy) {
  UniqueFd file(open_null());
  ::close(file.get());  // closed behind its back
  EXPECT_EQ(file.close(), EBADF);
  EXPECT_FALSE(file);
}

TEST(UniqueFd, AMoveHandsTheDescriptorOnAndAnAssignmentClosesWhatWasHeld) {
  UniqueFd first(open_null());
  const int number = first.get();
  UniqueFd second(std::move(first));
  EXPECT_FALSE(first);  // NOLINT: moved from, and empty
  EXPECT_EQ(second.get(), number);
  UniqueFd third(open_null());
  const int replaced = third.get();
  third = std::move(second);
  EXPECT_EQ(third.get(), number);
  EXPECT_FALSE(is_open(replaced));
  EXPECT_EQ(third.release(), number);
  EXPECT_TRUE(is_open(number));
  ::close(number);
}

TEST(Pipe, ItsEndsCarryBytesAndAreClosedAtExec) {
  Pipe pipe;
  ASSERT_EQ(open_pipe(pipe), 0);
  EXPECT_EQ(::fcntl(pipe.read_end.get(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  EXPECT_EQ(::fcntl(pipe.write_end.get(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  ASSERT_EQ(::write(pipe.write_end.get(), "K", 1), 1);
  EXPECT_EQ(pipe.write_end.close(), 0);
  char said[2] = {};
  EXPECT_EQ(::read(pipe.read_end.get(), said, sizeof said), 1);
  EXPECT_EQ(said[0], 'K');
  EXPECT_EQ(::read(pipe.read_end.get(), said, sizeof said), 0);  // the writer has gone
}

}  // namespace
}  // namespace purlin
