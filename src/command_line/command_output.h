#pragma once

#include <optional>
#include <string>

/// Where a command's output goes: to the print system, into the file -o names, or to standard
/// output, where the printer's records reach a UTF-8 terminal as the screen does.
namespace purlin {

struct CommandOutput {
  std::string bytes;    // what was asked for: records, CSV, JSON or a PDF
  bool records = false;  // the printer's records (code page 932), converted at a UTF-8 terminal
  std::optional<std::string> printout;  // with --print: the records to print
  std::string title;    // the printout's title: the section name (code page 932)
  std::string file;     // -o: written whole or not at all; empty: standard output
};

/// Prints, writes or shows `output` as it asks; a printout that was not printed and a file that
/// was not written are said on standard error. 0 when everything went, else 1.
int give_output(const CommandOutput& output);

}  // namespace purlin
