// Text from outside as a message shows it: every control character escaped, C0, DEL and C1,
// each character of the locale's character set kept whole.
#include "runtime/printable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace purlin {
namespace {

TEST(Printable, EscapesEveryControlCharacterAndKeepsTheLocalesCharactersWhole) {
  const struct {
    const char* locale;
    std::string text, shown;
  } cases[] = {
      {"C.UTF-8", "a\x1b[2Jb\r\n\t\x7f", "a\\e[2Jb\\r\\n\\t\\x7f"},
      {"C.UTF-8", "\xc2\x9b" "31m", "\\xc2\\x9b" "31m"},               // U+009B, the C1 CSI
      {"C.UTF-8", "\xc2\x85|\xc2\xa0|\xc2\x80", "\\xc2\\x85|\xc2\xa0|\\xc2\\x80"},  // NEL, NBSP, PAD
      {"C.UTF-8", "\x9b" "2J\x81~", "\\x9b" "2J\\x81~"},                // stray bytes an 8-bit terminal takes as C1
      {"C.UTF-8", "\xe6\xaf\x8d\xe5\xb1\x8b \xf0\x9f\x98\x80", "\xe6\xaf\x8d\xe5\xb1\x8b \xf0\x9f\x98\x80"},  // 母屋 😀
      {"C.UTF-8", "\xe0\x80\x9b|\xed\xa0\x80", "\xe0\\x80\\x9b|\xed\xa0\\x80"},  // overlong, surrogate: no character
      // Beyond U+10FFFF, an overlong four-byte form, a lead byte no character has, a character
      // cut short: no character, and their bytes of the C1 range escaped.
      {"C.UTF-8", "\xf4\x90\x80\x80|\xf0\x80\x80\x80|\xf5\x80|\xe6\xaf", "\xf4\\x90\\x80\\x80|\xf0\\x80\\x80\\x80|\xf5\\x80|\xe6\xaf"},
      // Shift-JIS: 表 is 0x955C, ソ 0x835C, ×  0x817E; a trail byte in 0x80-0x9F stays with its lead.
      {"C", "\x95\x5c\x83\x5c\x81\x7e\x88\x9f", "\x95\x5c\x83\x5c\x81\x7e\x88\x9f"},
      {"C", "\x9b" "2J \x85 \xc2\x9b", "\\x9b" "2J \\x85 \xc2\\x9b"},  // C1 bytes that begin no character
      {"C", "\x81\x1b[m", "\\x81\\e[m"},  // a lead byte before a control byte is no character
      {"C", "\xe0\x40\xfc\xfc\x9f", "\xe0\x40\xfc\xfc\\x9f"},  // a lead byte at the very end stands alone
      {"ja_JP.SJIS", "\x8e\x9f\x1b", "\x8e\x9f\\e"},
  };
  for (const auto& c : cases) {
    ::setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(printable(c.text), c.shown) << c.locale << " " << c.text;
  }
  ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace purlin
