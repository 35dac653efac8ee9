#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "command_options/option_values.h"

/// Where a command's output goes: to the print system, into the file -o names, or to standard
/// output, where the printer's records reach a UTF-8 terminal as the screen does.
namespace purlin {

struct CommandOutput {
  std::string bytes;    // what was asked for: records, CSV, JSON or a PDF
  bool records = false;  // the printer's records (code page 932), converted at a UTF-8 terminal
  std::optional<std::string> printout;  // with --print: the records to print
  std::string title;    // the printout's title: the section name (code page 932)
  std::optional<std::string> file;  // -o: written whole or not at all; none, or "-": standard output
  bool shift_jis_notice = false;  // Shift-JIS text at a locale of another character set
};

/// Prints, writes or shows `output` as it asks; a printout that was not printed, a file that was
/// not written and standard output that took not every byte are said on standard error, each in
/// one line. 0 when everything went, else 1. An ending signal during the printout's delivery
/// ends the program once its notice is given (see signals.h).
int give_output(const CommandOutput& output);

/// Writes `bytes` to standard output, checked: 0, or 1 after one line on standard error that
/// says why not (no space, a reader gone, an input/output error). With `shift_jis_notice`, a
/// terminal that is to show Japanese is first told, on standard error, that it comes as Shift-JIS
/// and how to read it.
int show(std::string_view bytes, bool records = false, bool shift_jis_notice = false);

/// The text of a command (its lines ended by LF, its pages by a form feed) in `charset`, ready
/// to be given out as a CommandOutput's bytes.
void set_text(CommandOutput& output, std::string_view records, const TextCharset& charset);
/// The same for a text already made in `charset`'s encoding.
void set_text_bytes(CommandOutput& output, std::string text, const TextCharset& charset);

/// Writes `line`, its control characters escaped (see printable), and a line end to standard
/// error in one write.
void say(const std::string& line);

/// Writes `lines` as say() writes one, all in one write.
void say_lines(std::initializer_list<std::string> lines);

/// Says on standard error that standard output could not be written, and why (`error`, an errno).
void say_standard_output_failed(int error);

}  // namespace purlin
