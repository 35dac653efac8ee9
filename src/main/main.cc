// The program's entry: the command line when it is given arguments, else the dialog, on a
// session of its own; either way the one place the program ends.
#include <signal.h>

#include <iostream>

#include "app/dialog.h"
#include "app/session.h"
#include "calc/numeric_environment.h"
#include "command_line/command_line.h"
#include "runtime/standard_streams.h"
#include "runtime/termination.h"

namespace {

int run_command_line_to_its_end(int argc, char** argv) {
  int status = 0;
  try {
    status = purlin::run_command_line(argc, argv);
  } catch (const purlin::ProgramEnd& end) {
    status = end.status;
  }
  std::cout.flush();
  return status;
}

/// The dialog until its stop or a run-time error end; then every unit of its session is
/// closed, the printer first and the console last, which writes the line ends they owe.
int run_dialog_to_its_end() {
  purlin::Session session(purlin::standard_console_devices());
  int status = 0;
  try {
    status = purlin::Dialog(session).run();
  } catch (const purlin::ProgramEnd& end) {
    status = end.status;
  }
  try {
    session.close_all_units();
  } catch (const purlin::ProgramEnd&) {
    // Closing writes nothing it examines: the status stands.
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  purlin::open_closed_standard_streams();
  // A reader that has gone away (a closed pipe, a spooler that quit) loses the output; it
  // must not kill the program.
  ::signal(SIGPIPE, SIG_IGN);
  purlin::establish_numeric_environment();
  // Arguments are the command line's; without any, the program is the dialog. Either ends on
  // the program's one road out, which leaves the libraries' own caches to the system.
  purlin::exit_process(argc > 1 ? run_command_line_to_its_end(argc, argv) : run_dialog_to_its_end());
}
