#pragma once

#include <utility>

/// A file descriptor owned by one object, closed once when it goes, whatever path leaves.
namespace purlin {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  /// Closes what it holds, and examines nothing.
  ~UniqueFd();

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  /// Gives the descriptor up unclosed.
  int release() { return std::exchange(fd_, -1); }
  /// Closes the descriptor now: 0, or the errno of a close that failed. A close is never
  /// tried again, not even after EINTR: the descriptor is gone either way, and its number may
  /// already be another's.
  int close();

 private:
  int fd_ = -1;
};

/// A pipe's two ends, each closed with its owner.
struct Pipe {
  UniqueFd read_end;
  UniqueFd write_end;
};

/// A new pipe whose ends are closed at exec (pipe2 with O_CLOEXEC); 0, or the errno of the
/// failure, with `pipe` left empty.
int open_pipe(Pipe& pipe);

}  // namespace purlin
