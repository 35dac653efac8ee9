#pragma once

#include <string>
#include <utility>
#include <vector>

/// Runs the built program with answers on its standard input and collects, byte for byte,
/// what it wrote to standard output and standard error and how it ended.
namespace purlin::testing {

struct ProgramRun {
  std::string input;
  /// On pipes: the input is written in pieces, each ending at one of these offsets (in order),
  /// with a pause of `piece_delay_ms` after each, so that every piece arrives by itself.
  std::vector<std::size_t> input_splits;
  int piece_delay_ms = 0;
  /// On pipes: the program's standard input is non-blocking, as another program may leave it.
  bool nonblocking_stdin = false;
  /// true: standard input and output are one pseudo-terminal (echo and output processing off,
  /// so the bytes read back are exactly the program's); false: three pipes.
  bool terminal = false;
  /// With `terminal`: standard error is the same terminal, as in a terminal window.
  bool stderr_terminal = false;
  /// true: standard input alone is a pseudo-terminal (kept open, as by a user who types
  /// nothing more), standard output a pipe.
  bool stdin_terminal = false;
  /// Variables set (or, with an empty value and `unset` true, removed) for the program.
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<std::string> unset_environment;
  /// The program's locale (LC_ALL). "C" keeps its bytes Shift-JIS on a terminal as well.
  std::string locale = "C";
  std::string working_directory;
  /// Extra file actions: when set, standard input comes from this file and standard output
  /// goes to this file instead of the pipe or the terminal.
  std::string stdin_path;
  std::string stdout_path;
  bool close_stdout = false;
  bool close_stdin = false;
  bool close_stderr = false;  // what it writes there is lost; the result's `err` is empty
  /// The pipe on standard output loses its reader before the program writes anything, or once
  /// the output ends with `stdout_reader_gone_after`.
  bool stdout_reader_gone = false;
  std::string stdout_reader_gone_after;
  /// On the terminal: hang it up (close its other side) once the output ends with this text.
  std::string hang_up_after;
  bool ignore_hang_up_signal = false;
  /// The program starts with SIGCHLD ignored, as under some daemons.
  bool ignore_child_signal = false;
  /// On pipes: standard output is a non-blocking pipe of one page, read only after this delay,
  /// so that the program's writes find it full.
  int slow_nonblocking_reader_ms = 0;
  int timeout_ms = 20000;
  /// Another copy of the program to run instead of the built one.
  std::string program;
  /// The program's arguments (none: the dialog).
  std::vector<std::string> arguments;
  /// The largest file the program may write, in bytes (0: no limit), as on a device that is
  /// full past that size.
  long file_size_limit = 0;
  /// The program gets `signal` (when not 0) this long after it started: killed mid-way.
  int signal = 0;
  int signal_after_ms = 0;
  /// When 0 or more: the program runs as this user id, with the same number as its group and
  /// no other groups (an unprivileged user, when the tests run as root).
  int user = -1;
  /// Calls of the system that fail on cue (see support/failing_calls.cc): PURLIN_FAIL's rules,
  /// with the library loaded into the program.
  std::string failing_calls;
};

struct ProgramResult {
  std::string out;
  std::string err;
  int exit_status = -1;  // the status, or 1000 + signal number
  bool timed_out = false;
};

ProgramResult run_program(const ProgramRun& run);

/// `run` on a terminal that hangs up once the output ends with `last_words`; the program ignores
/// the hang-up signal, so that it meets the hang-up in its reads.
inline ProgramRun hanging_up(ProgramRun run, std::string last_words) {
  run.terminal = true;
  run.hang_up_after = std::move(last_words);
  run.ignore_hang_up_signal = true;
  run.timeout_ms = 10000;
  return run;
}

/// The small table most end-to-end tests print: slope 25, Ix 100, Zx 20.
inline const std::vector<std::string> small_table = {"table", "--slope", "25", "--ix", "100", "--zx", "20"};
/// The same table as the printer's records.
inline const std::vector<std::string> small_report = {"table", "--slope", "25", "--ix", "100", "--zx", "20",
                                                      "--format", "report"};

/// Where no print server answers and printouts are kept under `home` (as XDG_DATA_HOME).
inline std::vector<std::pair<std::string, std::string>> no_print_server(const std::string& home) {
  return {{"CUPS_SERVER", home + "/no-server.sock"}, {"XDG_DATA_HOME", home}};
}

/// The printouts kept under the data home `home`: their paths, oldest name first.
std::vector<std::string> kept_printouts(const std::string& home);

/// A listing's text wrapped at words to 80 columns, its sentences rejoined: each run of lines up to
/// one that ends a sentence (with '.' or ':') as one line, the blanks it was broken at put back.
inline std::string sentences_of(const std::string& text) {
  std::string joined;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool ends_sentence = i > 0 && (text[i - 1] == '.' || text[i - 1] == ':');
    joined += text[i] == '\n' && !ends_sentence && i + 1 < text.size() ? ' ' : text[i];
  }
  return joined;
}

/// `arguments` with `more` after them.
inline std::vector<std::string> with(std::vector<std::string> arguments, const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

/// A fresh directory under the test's temporary area, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write_file(const std::string& name, const std::string& contents, bool executable = false) const;
  std::string read_file(const std::string& name) const;

 private:
  std::string path_;
};

/// The path of the executable under test: the program of the build tree.
const char* program_path();

/// The path of the program as it is built for installing.
const char* installed_program_path();

/// The program built for installing, copied to `folder`/bin, where no printing module is
/// installed beside it; the copy's path.
std::string installed_program_alone(const std::string& folder);

/// The bytes of a reference printout in tests/golden.
std::string golden(const std::string& name);

/// The bytes of a session transcript in tests/golden/sessions, such as "menu_paths.pipe".
std::string golden_session(const std::string& file);

/// How often `needle` stands in `text`.
std::size_t count_of(const std::string& text, const std::string& needle);

}  // namespace purlin::testing
