/*
 * Starts a program under test with chosen standard streams, environment, limits and user, feeds it
 * input and gathers its output until both output streams end or time runs out. run_program
 * prepares descriptors and environment first, then forks; the child arranges itself and executes
 * the program, while the parent serves all descriptors from one poll loop and finally collects the
 * exit status. Around it stand helpers that load reference texts, count matches, list kept
 * printouts and manage temporary directories. A set-up failure in the parent throws, one in the
 * child shows as an exit status.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "support/files.h"

extern char** environ;

namespace purlin::testing {
namespace {

// Reads errno, so it must be called straight after the failing call, before anything else can
// change it.
[[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

/// Where the program keeps the printouts it could not print, unless a test says: never the
/// home of whoever runs the tests.
const std::string& kept_printouts_home() {
  // Made at the first call and shared by every later run of this process; the directory goes when
  // the process's static objects are destroyed.
  static const TempDir home;
  return home.path();
}

// Copies the inherited variables except those the run sets or unsets, then appends the run's own.
// Dropping the old entry first keeps a name from standing twice, where the program's lookup would
// decide which one counts.
std::vector<std::string> child_environment(const ProgramRun& run) {
  std::vector<std::string> result;
  bool data_home_given = false;
  for (const auto& [key, value] : run.environment) data_home_given = data_home_given || key == "XDG_DATA_HOME";
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& [key, value] : run.environment) replaced = replaced || key == name;
    // These get a value further down in any case, so the tester's own never reaches the program.
    // The sanitizer and preload variables are replaced only when calls are to fail.
    replaced = replaced || name == "LC_ALL" || name == "XDG_DATA_HOME" ||
               (!run.failing_calls.empty() && (name == "ASAN_OPTIONS" || name == "LD_PRELOAD"));
    for (const auto& key : run.unset_environment) replaced = replaced || key == name;
    if (!replaced) result.push_back(entry);
  }
  for (const auto& [key, value] : run.environment) result.push_back(key + "=" + value);
  if (!run.failing_calls.empty()) {
    result.push_back("LD_PRELOAD=" PURLIN_FAILING_CALLS);
    result.push_back("PURLIN_FAIL=" + run.failing_calls);
    // A program built with AddressSanitizer takes a library loaded before its runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Keeps the tester's own options in front, joined by a colon: "detect_leaks=0" becomes
    // "detect_leaks=0:verify_asan_link_order=0".
    result.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                     "verify_asan_link_order=0");
  }
  bool locale_given = false;
  for (const auto& [key, value] : run.environment) locale_given = locale_given || key == "LC_ALL";
  if (!locale_given) result.push_back("LC_ALL=" + run.locale);
  if (!data_home_given) result.push_back("XDG_DATA_HOME=" + kept_printouts_home());
  return result;
}

/// Sets the terminal side so that it passes the program's bytes unchanged: canonical line
/// input, but no echo, no output processing and no signal characters (Ctrl-Z is a byte).
void make_transparent(int slave) {
  termios mode{};
  if (tcgetattr(slave, &mode) != 0) fail("tcgetattr");
  mode.c_lflag &= ~tcflag_t(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ISIG | IEXTEN);
  // Canonical mode stays on, so a read still gets a whole line and the end-of-file character still
  // works.
  mode.c_lflag |= ICANON;
  mode.c_oflag &= ~tcflag_t(OPOST);
  // Carriage returns and line feeds arrive as sent, and without IXON Ctrl-S and Ctrl-Q are bytes
  // too instead of stopping the output.
  mode.c_iflag &= ~tcflag_t(ICRNL | INLCR | IGNCR | IXON);
  if (tcsetattr(slave, TCSANOW, &mode) != 0) fail("tcsetattr");
}

// The monotonic clock keeps delays and the deadline right when the system's time is set during a
// run. 2 s and 345678901 ns give 2345.
long long now_ms() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

}  // namespace

const char* program_path() { return PURLIN_EXECUTABLE; }

const char* installed_program_path() { return PURLIN_INSTALLED_EXECUTABLE; }

std::string installed_program_alone(const std::string& folder) {
  std::filesystem::create_directories(folder + "/bin");
  // Overwriting lets a test call this again for the same folder.
  std::filesystem::copy_file(installed_program_path(), folder + "/bin/purlin",
                             std::filesystem::copy_options::overwrite_existing);
  return folder + "/bin/purlin";
}

std::string golden(const std::string& name) {
  const std::string path = std::string(PURLIN_GOLDEN_DIR) + "/" + name + ".txt";
  if (::access(path.c_str(), R_OK) != 0) throw std::runtime_error("no reference printout " + name);
  return contents_of(path);
}

std::string golden_session(const std::string& file) {
  const std::string path = std::string(PURLIN_GOLDEN_DIR) + "/sessions/" + file;
  if (::access(path.c_str(), R_OK) != 0) throw std::runtime_error("no session transcript " + file);
  return contents_of(path);
}

// Matches do not overlap: "aa" is counted once in "aaa". `needle` must not be empty, since the
// search moves on by its length.
std::size_t count_of(const std::string& text, const std::string& needle) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find(needle, at)) != std::string::npos; at += needle.size())
    ++count;
  return count;
}

namespace {

/// `err` without the lines a build with coverage counters adds when it cannot write them (as
/// past a file size limit): they are the build's, not the program's.
std::string without_coverage_complaints(const std::string& err) {
  std::string kept;
  std::size_t start = 0;
  while (start < err.size()) {
    std::size_t end = err.find('\n', start);
    end = end == std::string::npos ? err.size() : end + 1;
    // 24 is the length of the compared text. A line is dropped or kept together with its line
    // feed; a last line without one runs to the end of the text.
    if (err.compare(start, 24, "libgcov profiling error:") != 0) kept.append(err, start, end - start);
    start = end;
  }
  return kept;
}

}  // namespace

ProgramResult run_program(const ProgramRun& run) {
  // The program may end before it has read all it was given (a session that ends early, a
  // piece still to be written): the write then fails with EPIPE, and must not kill the test.
  ::signal(SIGPIPE, SIG_IGN);
  int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1}, err_pipe[2];
  int master = -1, slave = -1;
  // Close-on-exec keeps the original pipe ends out of the program, while the copies dup2 makes on
  // 0, 1 and 2 stay open. A spare write end held there would delay the end of file the loop below
  // waits for.
  if (pipe2(err_pipe, O_CLOEXEC) != 0) fail("pipe");
  if (run.terminal || run.stdin_terminal) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("posix_openpt");
    slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) fail("open slave");
    make_transparent(slave);
  }
  if (!run.terminal) {
    if ((!run.stdin_terminal && pipe2(in_pipe, O_CLOEXEC) != 0) || pipe2(out_pipe, O_CLOEXEC) != 0)
      fail("pipe");
    // The flag belongs to the open pipe end, not to the descriptor number, so the child's copy on
    // 0 has it as well.
    if (run.nonblocking_stdin) fcntl(in_pipe[0], F_SETFL, fcntl(in_pipe[0], F_GETFL) | O_NONBLOCK);
    if (run.slow_nonblocking_reader_ms > 0) {
      fcntl(out_pipe[1], F_SETPIPE_SZ, 4096);
      fcntl(out_pipe[1], F_SETFL, fcntl(out_pipe[1], F_GETFL) | O_NONBLOCK);
    }
    // The reader is gone before the program starts: closed after the start, a quick program's
    // first write could still land in the pipe.
    if (run.stdout_reader_gone) {
      close(out_pipe[0]);
      out_pipe[0] = -1;
    }
  }
  // Built before the fork: if the child were the first to create the shared data home, the parent
  // would not know of the directory and could not remove it. `env` must outlive `envp`, which only
  // points into its strings.
  std::vector<std::string> env = child_environment(run);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t child = fork();
  if (child < 0) fail("fork");
  if (child == 0) {
    if (run.terminal || run.stdin_terminal) {
      // A new session has no controlling terminal yet, which the next call needs to make the slave
      // side its own. Only then does closing the master send the program a hang-up signal.
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0);
      dup2(run.terminal ? slave : out_pipe[1], 1);
    } else {
      dup2(in_pipe[0], 0);
      dup2(out_pipe[1], 1);
    }
    if (!run.stdin_path.empty()) dup2(open(run.stdin_path.c_str(), O_RDONLY), 0);
    // The file is not truncated: bytes of an older, longer file stay after what the program
    // writes.
    if (!run.stdout_path.empty()) dup2(open(run.stdout_path.c_str(), O_WRONLY | O_CREAT, 0644), 1);
    if (run.close_stdout) close(1);
    if (run.close_stdin) close(0);
    dup2(run.terminal && run.stderr_terminal ? slave : err_pipe[1], 2);
    if (run.close_stderr) close(2);
    // The order matters: once the user id is given up, the process may no longer change its
    // groups.
    if (run.user >= 0 && (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(run.user)) != 0 ||
                          setuid(static_cast<uid_t>(run.user)) != 0))
      _exit(125);
    // Comes after the redirections, so relative stdin and stdout paths start from the test's
    // directory, but a relative program path starts from the new one.
    if (!run.working_directory.empty() && chdir(run.working_directory.c_str()) != 0) _exit(126);
    // Ignored signals stay ignored across execve, so the test's own SIGPIPE setting must be undone
    // here. The two SIG_IGN settings below reach the program by the same rule.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    if (run.ignore_hang_up_signal) signal(SIGHUP, SIG_IGN);
    if (run.ignore_child_signal) signal(SIGCHLD, SIG_IGN);
    const char* program = run.program.empty() ? program_path() : run.program.c_str();
    if (run.file_size_limit > 0) {
      rlimit limit{static_cast<rlim_t>(run.file_size_limit), static_cast<rlim_t>(run.file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);  // SIGXFSZ as the shell leaves it: the program's to ignore
    }
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);  // a run killed by SIGQUIT leaves no core behind
    std::vector<char*> argv = {const_cast<char*>(program)};
    for (const std::string& argument : run.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails. _exit skips the static destructors copied from the test,
    // which would otherwise remove the parent's temporary directories.
    _exit(127);
  }
  // The parent gives up the child's ends; while it held a write end, its reads would never see the
  // end of file.
  close(err_pipe[1]);
  int to_child, from_child;
  if (run.terminal) {
    close(slave);
    to_child = master;
    from_child = master;
  } else if (run.stdin_terminal) {
    close(slave);
    close(out_pipe[1]);
    to_child = master;
    from_child = out_pipe[0];
  } else {
    close(in_pipe[0]);
    close(out_pipe[1]);
    to_child = in_pipe[1];
    from_child = out_pipe[0];
  }
  // A program that does not read must not block the loop: a full pipe gives EAGAIN and the write
  // is tried again later. On a terminal this is also the descriptor read from, so reads can give
  // EAGAIN too.
  fcntl(to_child, F_SETFL, fcntl(to_child, F_GETFL) | O_NONBLOCK);

  ProgramResult result;
  std::size_t written = 0;
  bool out_open = true, err_open = true, in_open = true;
  if (run.stdout_reader_gone && !run.terminal) out_open = false;
  // With nothing to send, closing at once gives the program an end of file. A terminal stays open,
  // as closing it would be a hang-up.
  if (run.input.empty() && !run.terminal && !run.stdin_terminal) {
    close(to_child);
    in_open = false;
  }
  const long long started = now_ms();
  std::size_t next_split = 0;      // index into run.input_splits
  // When the next piece may be written; a split at 0 holds back the whole input at first.
  long long next_piece_at =
      !run.input_splits.empty() && run.input_splits[0] == 0 ? started + run.piece_delay_ms : 0;
  const long long deadline = started + run.timeout_ms;
  int status = 0;
  bool exited = false;
  bool signalled = run.signal == 0;
  // Runs until both streams have ended, not until the program exits, so output still in a pipe
  // after its death is collected.
  while (out_open || err_open) {
    if (!signalled && now_ms() >= started + run.signal_after_ms) {
      kill(child, run.signal);
      signalled = true;
    }
    pollfd fds[3];
    int count = 0;
    bool reader_waits = now_ms() < started + run.slow_nonblocking_reader_ms;
    // On a terminal one entry serves both directions. While the slow reader waits, the descriptor
    // is left out, so the pipe can fill.
    if (out_open && !reader_waits) fds[count++] = {from_child, short(POLLIN | (run.terminal && in_open && written < run.input.size() ? POLLOUT : 0)), 0};
    if (err_open) fds[count++] = {err_pipe[0], POLLIN, 0};
    bool piece_waits = now_ms() < next_piece_at;
    if (in_open && !run.terminal && written < run.input.size() && !piece_waits)
      fds[count++] = {to_child, POLLOUT, 0};
    long long left = deadline - now_ms();
    if (left <= 0) {
      result.timed_out = true;
      kill(child, SIGKILL);
      break;
    }
    if (run.terminal && !exited && waitpid(child, &status, WNOHANG) == child) exited = true;
    // A due piece or signal makes no descriptor ready, so the wait is cut to 2 ms while one is
    // pending and 50 ms otherwise.
    int ready = poll(fds, nfds_t(count), int(std::min<long long>(left, piece_waits || !signalled ? 2 : 50)));
    if (ready < 0 && errno == EINTR) continue;
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == to_child && (fds[i].revents & POLLOUT) && in_open && written < run.input.size()) {
        std::size_t piece_end = run.input.size();
        // With splits 3 and 7 and ten bytes of input, the writes end at 3, 7 and 10. A split
        // already reached is skipped, and a short write goes on to the same end next time.
        while (next_split < run.input_splits.size() && run.input_splits[next_split] <= written)
          ++next_split;
        if (next_split < run.input_splits.size()) piece_end = run.input_splits[next_split];
        ssize_t n = write(to_child, run.input.data() + written, piece_end - written);
        if (n > 0) written += std::size_t(n);
        if (written == piece_end && piece_end < run.input.size())
          next_piece_at = now_ms() + run.piece_delay_ms;
        // After an error such as EPIPE the rest is given up by counting it as written, which also
        // leads to the close below.
        if (n < 0 && errno != EAGAIN) written = run.input.size();
        if (written == run.input.size() && !run.terminal && !run.stdin_terminal) {
          close(to_child);
          in_open = false;
        }
      } else if (fds[i].fd == to_child && !run.terminal && (fds[i].revents & (POLLERR | POLLHUP))) {
        close(to_child);
        in_open = false;
      }
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        if (fds[i].fd != from_child && fds[i].fd != err_pipe[0]) continue;
        char buffer[4096];
        ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          (fds[i].fd == err_pipe[0] ? result.err : result.out).append(buffer, std::size_t(n));
          // The text is compared with the end of all output after each read, so it should be
          // something the program pauses after.
          if (!run.terminal && out_open && !run.stdout_reader_gone_after.empty() &&
              result.out.ends_with(run.stdout_reader_gone_after)) {
            close(from_child);
            from_child = -1;
            out_open = false;
          }
          if (run.terminal && out_open && !run.hang_up_after.empty() &&
              result.out.ends_with(run.hang_up_after)) {
            close(master);
            // Marks the master as closed, so that it is not closed a second time after the loop.
            master = -1;
            out_open = false;
          }
        } else if (n == 0 || errno != EAGAIN) {
          // Besides a plain end of file, this covers a terminal whose slave side nobody holds any
          // more: reading the master then fails with EIO.
          if (fds[i].fd == err_pipe[0]) err_open = false; else out_open = false;
        }
      }
    }
  }
  // `exited` means the loop has already collected the status; a second wait would find no child.
  if (!exited) waitpid(child, &status, 0);
  if (in_open && !run.terminal && !run.stdin_terminal) close(to_child);
  if (master >= 0) close(master);
  if (!run.terminal && !run.stdout_reader_gone && from_child >= 0) close(from_child);
  close(err_pipe[0]);
  // A program killed by SIGKILL, signal 9, gives 1009, which no real exit status can equal as
  // those end at 255.
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  if (run.file_size_limit > 0) result.err = without_coverage_complaints(result.err);
  return result;
}

std::vector<std::string> kept_printouts(const std::string& home) {
  std::vector<std::string> kept;
  for (const std::string& name : names_in(home + "/purlin/unprinted")) kept.push_back(home + "/purlin/unprinted/" + name);
  return kept;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "purlin-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` then holds the real path. The directory is
  // open to its owner only, which matters for a run under another user id.
  if (mkdtemp(pattern.data()) == nullptr) fail("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code does not throw for files it cannot remove, as a destructor
  // must not; such files are left behind.
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write_file(const std::string& name, const std::string& contents, bool executable) const {
  write_contents(file(name), contents);
  if (executable) chmod(file(name).c_str(), 0755);
}

std::string TempDir::read_file(const std::string& name) const { return contents_of(file(name)); }

}  // namespace purlin::testing
