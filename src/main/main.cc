// The program's entry: the command line when it is given arguments, else the dialog, on a
// session of its own; either way the one place the program ends.
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "app/dialog.h"
#include "app/session.h"
#include "calc/numeric_environment.h"
#include "command_line/command_line.h"
#include "command_line/command_output.h"
#include "runtime/signals.h"
#include "runtime/standard_streams.h"
#include "runtime/termination.h"

namespace {

/// Standard output closed at the end of a command, as every output is checked: a file system
/// that reports a failed write only when the file is closed is said too.
int closed_standard_output(int status) {
  if (::close(STDOUT_FILENO) != 0 && errno != EBADF && errno != EINTR) {
    purlin::say_standard_output_failed(errno);
    return 1;
  }
  return status;
}

purlin::ProgramEnd run_command_line_to_its_end(int argc, char** argv) {
  try {
    return {closed_standard_output(purlin::run_command_line(argc, argv))};
  } catch (const purlin::ProgramEnd& end) {
    return end;
  }
}

/// The dialog until its stop or a run-time error end; then every unit of its session is
/// closed, the printer first and the console last, which writes the line ends they owe.
purlin::ProgramEnd run_dialog_to_its_end() {
  purlin::Session session(purlin::standard_console_devices());
  purlin::ProgramEnd end{0};
  try {
    end.status = purlin::Dialog(session).run();
  } catch (const purlin::ProgramEnd& ended) {
    end = ended;
  }
  try {
    session.close_all_units();
  } catch (const purlin::ProgramEnd& closing) {
    // Closing writes nothing it examines: only a signal during the last delivery ends it.
    end = closing;
  }
  return end;
}

}  // namespace

int main(int argc, char** argv) {
  purlin::open_closed_standard_streams();
  purlin::ignore_refused_write_signals();
  purlin::establish_numeric_environment();
  // Arguments are the command line's; without any, the program is the dialog. Either ends on
  // the program's one road out, which leaves the libraries' own caches to the system.
  purlin::exit_process(argc > 1 ? run_command_line_to_its_end(argc, argv) : run_dialog_to_its_end());
}
