/*
 * Checks the conversion of printed records, with their carriage control bytes, into plain text in
 * a chosen encoding.
 */
#include "record/records_as_text.h"

#include <gtest/gtest.h>

#include <string>

namespace purlin {
namespace {

TEST(RecordsAsText, KeepLinesAndPagesAndDropWhatOnlyMovesTheCarriage) {
  // A form feed survives only if something follows on its page: the first case ends in an empty
  // page, which vanishes together with its line end.
  const struct {
    const char* what;
    std::string records, text;
  } cases[] = {
      {"lines and a page", " a\r\n\r\n\f\b \rb\r\n\f\b \r\r\n", " a\n\n\fb\n"},
      {"one line", " a\r\n", " a\n"},
      {"a line overprinted", " ab\r  c\r\n", " ab  c\n"},
      {"a carriage return last", " a\r", " a"},
      {"a backspace", " a\bb\r\n", " ab\n"},
      {"a page that holds a line", " a\r\n\f\b \r\r\nb\r\n", " a\n\f\nb\n"},
      {"no records", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(records_as_text(c.records, TextEncoding::shift_jis), c.text) << c.what;
  EXPECT_EQ(records_as_text(" \x95\xea\x89\xae\r\n", TextEncoding::utf8), " \xe6\xaf\x8d\xe5\xb1\x8b\n");
}

}  // namespace
}  // namespace purlin
