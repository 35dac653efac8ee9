/*
 * Notices of the session collect in one shared list, and a flag decides whether a new one is
 * written to standard error at once or held. An index into the list marks how many were answered
 * on screen. Showing writes what lies past the index, while the repeat at the end ignores it.
 */
#include "console/print_notices.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/termination.h"

namespace purlin {
namespace {

struct Notices {
  bool held = false;
  std::vector<std::string> given;
  std::size_t seen = 0;  // of `given`, the notices shown on a screen that was answered
};

Notices& notices() {
  static Notices the_notices;
  return the_notices;
}

}  // namespace

void hold_notices_for_the_screen(bool held) { notices().held = held; }

void give_notice(const std::string& line) {
  Notices& n = notices();
  n.given.push_back(line);
  if (n.held) return;
  write_to_standard_error(line + "\n");
  n.seen = n.given.size();
}

void show_held_notices() {
  Notices& n = notices();
  std::string lines;
  // With three notices given and `seen` at 2, only the third is written. `seen` does not move
  // here, so the next clear shows it again.
  for (std::size_t i = n.seen; i < n.given.size(); ++i) lines += n.given[i] + "\n";
  if (!lines.empty()) write_to_standard_error(lines);
}

void held_notices_were_seen() { notices().seen = notices().given.size(); }

void repeat_notices_at_the_end() {
  Notices& n = notices();
  if (!n.held) return;
  std::string lines;
  for (const std::string& line : n.given) lines += "\r\n" + line;
  if (!lines.empty()) write_to_standard_error(lines + "\r\n");
  n.given.clear();
  // Goes back with the emptied list; a stale index would hide later notices from
  // show_held_notices.
  n.seen = 0;
}

DeliveryWatch waiting_line_on_the_terminal() {
  if (::isatty(STDERR_FILENO) != 1) return {};
  return {[] { write_to_standard_error("purlin: waiting for the print server ..."); },
          [] { write_to_standard_error("\r\x1b[K"); }};
}

}  // namespace purlin
