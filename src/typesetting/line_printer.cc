/*
 * Turns a job's bytes into placed characters by moving a print head over sheets. The loop in
 * print_on_line_printer hands each control byte to the Carriage and decodes everything else, and
 * the Carriage's line and column decide where the next character lands.
 */
#include "typesetting/line_printer.h"

#include <algorithm>

#include "codepage/cp932.h"
#include "record/carriage_control.h"

namespace purlin {
namespace {

// A full-width space is set like any character, so that the text of the page keeps it.
bool puts_ink(std::string_view utf8) { return utf8 != " "; }

/// The paper and the print head.
struct Carriage {
  std::vector<PrintedPage> pages{1};
  int line = 0;
  int column = 0;

  void act_on_control(char byte) {
    switch (byte) {
      case carriage_return: column = 0; break;
      case line_feed: ++line; break;
      case backspace: column = std::max(0, column - 1); break;
      case form_feed:
        pages.emplace_back();
        line = 0;
        break;
      default: break;  // no other control moves the head
    }
  }
  void print(const DecodedCharacter& character) {
    // The width is the number of job bytes the character took: one byte is one cell, two bytes are
    // two. From column 0, a one-byte and then a two-byte character stand at 0 and 1 and leave the
    // head at 3.
    int width = static_cast<int>(character.length);
    if (puts_ink(character.utf8))
      pages.back().characters.push_back({line, column, width, std::string(character.utf8)});
    column += width;
  }
};

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

int PrintedPage::lines() const {
  int lines = 0;
  for (const PrintedCharacter& c : characters) lines = std::max(lines, c.line + 1);
  return lines;
}

int PrintedPage::columns() const {
  int columns = 0;
  for (const PrintedCharacter& c : characters) columns = std::max(columns, c.column + c.columns);
  return columns;
}

std::vector<PrintedPage> print_on_line_printer(std::string_view job) {
  Cp932Decoder decoder;
  Carriage carriage;
  while (!job.empty()) {
    if (is_control(static_cast<unsigned char>(job[0]))) {
      carriage.act_on_control(job[0]);
      job.remove_prefix(1);
      continue;
    }
    DecodedCharacter character = decoder.next(job);
    carriage.print(character);
    job.remove_prefix(character.length);
  }
  // Only trailing sheets go, and one always stays: an empty job gives one empty page, while a
  // blank sheet before an inked one is kept.
  while (carriage.pages.size() > 1 && carriage.pages.back().characters.empty())
    carriage.pages.pop_back();
  return std::move(carriage.pages);
}

}  // namespace purlin
