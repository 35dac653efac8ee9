/*
 * Delivers a command's finished bytes to the print system, a file or standard output, and turns a
 * failure into a line on standard error and a nonzero status. set_text or set_text_bytes prepares
 * a CommandOutput, and give_output takes it through the printout first and then the file or
 * show(). Failure messages go through say(), which escapes a line before writing it.
 */
#include "command_line/command_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "console/utf8_terminal.h"
#include "printing/print_or_keep.h"
#include "runtime/exit_status.h"
#include "runtime/printable.h"
#include "runtime/signals.h"
#include "runtime/standard_streams.h"
#include "runtime/termination.h"
#include "runtime/whole_file.h"

namespace purlin {

// Whatever a message holds from outside (a value, a path, a print server's words), no control
// character reaches the terminal.
void say(const std::string& line) { say_lines({line}); }

// Each line is escaped before its line end is added, so a newline inside a message cannot start a
// line of its own.
void say_lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += printable(line) + "\n";
  write_to_standard_error(text);
}

void say_standard_output_failed(int error) {
  say(std::string("purlin: cannot write to standard output: ") + std::strerror(error));
}

namespace {

// Takes any byte of 0x80 or more as Japanese. The cast is needed because a plain char may be
// signed and would then never reach 0x80.
bool holds_japanese(std::string_view bytes) {
  for (const char byte : bytes)
    if (static_cast<unsigned char>(byte) >= 0x80) return true;
  return false;
}

}  // namespace

void set_text_bytes(CommandOutput& output, std::string text, const TextCharset& charset) {
  output.bytes = std::move(text);
  // The text is already in its final encoding, so show() must not convert it again as printer's
  // records.
  output.records = false;
  output.shift_jis_notice = charset.from_other_locale;
}

void set_text(CommandOutput& output, std::string_view records, const TextCharset& charset) {
  set_text_bytes(output, records_as_text(records, charset.encoding), charset);
}

int show(std::string_view bytes, bool records, bool shift_jis_notice) {
  if (shift_jis_notice && ::isatty(STDOUT_FILENO) == 1 && holds_japanese(bytes))
    say("purlin: this locale's character set is neither UTF-8 nor Shift-JIS, so the Japanese text is "
        "written as Shift-JIS; to read it, run at a UTF-8 locale (LANG=C.UTF-8)");
  int error = 0;
  if (records && ::isatty(STDOUT_FILENO) == 1 && locale_is_utf8()) {
    Utf8TerminalOutput terminal(STDOUT_FILENO);
    if (terminal.write(bytes) != WriteOutcome::written) error = terminal.last_error();
  } else {
    error = write_standard_output(bytes);
  }
  if (error == 0) return 0;
  say_standard_output_failed(error);
  return exit_io_failure;
}

int give_output(const CommandOutput& output) {
  int status = 0;
  if (output.printout) {
    std::optional<std::string> notice = print_or_keep(*output.printout, output.title);
    if (notice) {
      say(*notice);
      status = exit_io_failure;
    }
    end_if_signalled();
  }
  // Without -o, a printout is the whole delivery and nothing is shown; with -o naming "-", the
  // same run both prints and shows.
  const bool to_standard_output = !output.file || *output.file == "-";
  if (!to_standard_output) {
    Outcome<Done> written = write_whole_file(*output.file, output.bytes);
    end_if_signalled();  // stopped while it was written: the old file stands, and the run ends
    if (!written) {
      say("purlin: " + written.reason());
      return exit_io_failure;
    }
  } else if (!output.printout || output.file) {
    status |= show(output.bytes, output.records, output.shift_jis_notice);
  }
  return status;
}

}  // namespace purlin
