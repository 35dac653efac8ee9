#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// What a line printer makes of a job's bytes: characters on numbered lines of numbered sheets.
namespace purlin {

/// One character as it stands on the sheet.
struct PrintedCharacter {
  int line;            // from 0, the top line of the sheet
  int column;          // from 0
  int columns;         // 1, or 2 for a full-width character
  std::string utf8;    // what is printed there
};

struct PrintedPage {
  std::vector<PrintedCharacter> characters;  // in the order they were printed
  /// The lines down to the last one that holds ink.
  int lines() const;
  /// The columns out to the right edge of the widest line.
  int columns() const;
};

/// Prints `job`, code page 932 bytes with carriage control, as a line printer does: CR returns
/// to column 1 and what follows prints over the line; LF feeds one line; CR LF starts the next
/// line; BS steps back one column; FF feeds to the top of a new sheet, in the same column.
/// Other control bytes print nothing. A blank advances the column and puts nothing on the sheet;
/// sheets after the last one that holds ink are never ejected.
std::vector<PrintedPage> print_on_line_printer(std::string_view job);

}  // namespace purlin
