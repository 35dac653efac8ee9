#include "typesetting/line_printer.h"

#include <gtest/gtest.h>

#include <string>

namespace purlin {
namespace {

/// Each page as rows of text, a blank for every cell without ink (full-width characters take
/// their two cells, later overprinting shown as "[old|new]").
std::vector<std::vector<std::string>> sheets(const std::string& job) {
  std::vector<std::vector<std::string>> result;
  for (const PrintedPage& page : print_on_line_printer(job)) {
    std::vector<std::vector<std::string>> cells(page.lines());
    for (const PrintedCharacter& c : page.characters) {
      auto& row = cells[c.line];
      if (row.size() < std::size_t(c.column + 1)) row.resize(c.column + 1, " ");
      std::string& cell = row[c.column];
      cell = cell == " " ? c.utf8 : "[" + cell + "|" + c.utf8 + "]";
    }
    std::vector<std::string> lines;
    for (const auto& row : cells) {
      std::string line;
      for (const std::string& cell : row) line += cell;
      lines.push_back(line);
    }
    result.push_back(lines);
  }
  return result;
}

using Sheets = std::vector<std::vector<std::string>>;

TEST(LinePrinter, CarriageControlMovesTheHeadAsOnTheLinePrinter) {
  EXPECT_EQ(sheets("ab\r\ncd"), (Sheets{{"ab", "cd"}}));
  EXPECT_EQ(sheets("ab\ncd"), (Sheets{{"ab", "  cd"}}));  // a line feed keeps the column
  EXPECT_EQ(sheets("ab\rx"), (Sheets{{"[a|x]b"}}));       // CR alone prints over the line
  EXPECT_EQ(sheets("ab\bx"), (Sheets{{"a[b|x]"}}));
  EXPECT_EQ(sheets("\b\bx"), (Sheets{{"x"}}));             // never left of column 1
  EXPECT_EQ(sheets("a\x1b[2Jb"), (Sheets{{"a[2Jb"}}));     // other controls print nothing
  EXPECT_EQ(sheets("a\x7f" "b"), (Sheets{{"ab"}}));        // nor does DEL, nor move the head
}

TEST(LinePrinter, TheNewPageSequenceStartsTheNextSheetAtItsFirstLine) {
  // The last record of a table, its new page and the close: no empty sheet comes out.
  EXPECT_EQ(sheets("one\r\n\f\b \r\r\ntwo\r\n\f\b \r\r\n"), (Sheets{{"one"}, {"", "two"}}));
  EXPECT_EQ(sheets("\r\n\f\b \r"), (Sheets{{}}));
}

TEST(LinePrinter, ShiftJisCharactersTakeTheirBytesInColumns) {
  std::vector<PrintedPage> pages = print_on_line_printer("\x92\xb7\x8a\xfa" "1\xb1\x82");
  ASSERT_EQ(pages.size(), 1u);
  const auto& c = pages[0].characters;
  ASSERT_EQ(c.size(), 4u);  // the lone lead byte at the end prints nothing
  EXPECT_EQ(c[0].utf8, reinterpret_cast<const char*>(u8"長"));
  EXPECT_EQ((std::pair{c[0].column, c[0].columns}), (std::pair{0, 2}));
  EXPECT_EQ((std::pair{c[1].column, c[1].columns}), (std::pair{2, 2}));
  EXPECT_EQ((std::pair{c[2].column, c[2].columns}), (std::pair{4, 1}));
  EXPECT_EQ(c[3].utf8, reinterpret_cast<const char*>(u8"ｱ"));
  EXPECT_EQ(pages[0].columns(), 6);
}

}  // namespace
}  // namespace purlin
