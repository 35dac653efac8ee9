#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

/// Where a command's output goes: to the print system, into the file -o names, or to standard
/// output, where the printer's records reach a UTF-8 terminal as the screen does.
namespace purlin {

struct CommandOutput {
  std::string bytes;    // what was asked for: records, CSV, JSON or a PDF
  bool records = false;  // the printer's records (code page 932), converted at a UTF-8 terminal
  std::optional<std::string> printout;  // with --print: the records to print
  std::string title;    // the printout's title: the section name (code page 932)
  std::optional<std::string> file;  // -o: written whole or not at all; none, or "-": standard output
};

/// Prints, writes or shows `output` as it asks; a printout that was not printed, a file that was
/// not written and standard output that took not every byte are said on standard error, each in
/// one line. 0 when everything went, else 1. An ending signal during the printout's delivery
/// ends the program once its notice is given (see signals.h).
int give_output(const CommandOutput& output);

/// Writes `bytes` to standard output, checked: 0, or 1 after one line on standard error that
/// says why not (no space, a reader gone, an input/output error).
int show(std::string_view bytes, bool records = false);

/// Writes `line`, its control characters escaped (see printable), and a line end to standard
/// error in one write.
void say(const std::string& line);

/// Writes `lines` as say() writes one, all in one write.
void say_lines(std::initializer_list<std::string> lines);

/// Says on standard error that standard output could not be written, and why (`error`, an errno).
void say_standard_output_failed(int error);

}  // namespace purlin
