#include <signal.h>

#include "app/dialog.h"
#include "calc/numeric_environment.h"
#include "console/units.h"

int main() {
  // A reader that has gone away (a closed pipe, a spooler that quit) loses the output; it
  // must not kill the program.
  ::signal(SIGPIPE, SIG_IGN);
  purlin::establish_numeric_environment();
  purlin::Dialog dialog(purlin::open_console());
  dialog.run();
}
