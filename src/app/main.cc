#include <signal.h>

#include "app/dialog.h"
#include "calc/numeric_environment.h"
#include "command_line/command_line.h"
#include "console/units.h"

int main(int argc, char** argv) {
  // A reader that has gone away (a closed pipe, a spooler that quit) loses the output; it
  // must not kill the program.
  ::signal(SIGPIPE, SIG_IGN);
  purlin::establish_numeric_environment();
  // Arguments are the command line's; without any, the program is the dialog.
  if (argc > 1) return purlin::run_command_line(argc, argv);
  purlin::Dialog dialog(purlin::open_console());
  dialog.run();
}
