#include "record/word_wrap.h"

#include <gtest/gtest.h>

namespace purlin {
namespace {

TEST(WordWrap, BreaksALongLineAtItsBlanksAndNeverInsideAWord) {
  const struct {
    const char* text;
    std::size_t width;
    const char* wrapped;
  } cases[] = {
      {"one two three four\n", 10, "one two\nthree four\n"},
      {"ab\ncd", 5, "ab\ncd"},                              // lines that fit, their line ends as they were
      {"abcdefghijkl mn op", 5, "abcdefghijkl\nmn op"},     // a word longer than the width stands alone
      {" abcdefgh ij", 5, " abcdefgh\nij"},                 // a leading blank is no place to break
      {"abcdefghijkl", 5, "abcdefghijkl"},                  // no blank at all: the line as it is
      {"", 5, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(wrapped_at_words(c.text, c.width), c.wrapped) << c.text;
}

}  // namespace
}  // namespace purlin
