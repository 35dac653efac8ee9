// Writes the program's bash completion script into the file its argument names, at build time,
// from the same table of commands and options the program parses its command line with.
#include <cstdio>

#include "command_line/command_line.h"
#include "runtime/whole_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: purlin_completion_script FILE\n", stderr);
    return 2;
  }
  purlin::Outcome<purlin::Done> written = purlin::write_whole_file(argv[1], purlin::bash_completion_script());
  if (!written) {
    std::fprintf(stderr, "purlin_completion_script: %s\n", written.reason().c_str());
    return 1;
  }
  return 0;
}
