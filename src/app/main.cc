#include <signal.h>

#include <iostream>

#include "app/dialog.h"
#include "calc/numeric_environment.h"
#include "command_line/command_line.h"
#include "console/units.h"
#include "runtime/standard_streams.h"
#include "runtime/termination.h"

int main(int argc, char** argv) {
  purlin::open_closed_standard_streams();
  // A reader that has gone away (a closed pipe, a spooler that quit) loses the output; it
  // must not kill the program.
  ::signal(SIGPIPE, SIG_IGN);
  purlin::establish_numeric_environment();
  // Arguments are the command line's; without any, the program is the dialog. Either ends on
  // the program's one road out, which leaves the libraries' own caches to the system.
  if (argc > 1) {
    int status = purlin::run_command_line(argc, argv);
    std::cout.flush();
    purlin::terminate_program(status);
  }
  purlin::Dialog dialog(purlin::open_console());
  dialog.run();
}
