// The heading's section name as typed: converted to code page 932 at a UTF-8 locale, taken as
// Shift-JIS elsewhere, and refused where the heading would not show it as typed.
#include "report/table_request.h"

#include <gtest/gtest.h>

#include <string>

namespace purlin {
namespace {

// The source's texts are compiled to Shift-JIS: UTF-8 is written as its bytes.
const std::string utf8_moya = "\xe6\xaf\x8d\xe5\xb1\x8b";  // 母屋

TEST(HeadingName, IsTheTypedNameOrNothing) {
  const struct {
    std::string typed;
    bool utf8;
    bool shown;
  } cases[] = {
      {"C-100x50x20x2.3", true, true},
      {"C-100x50x20x2.3", false, true},
      {utf8_moya, true, true},            // two full-width characters
      {"母屋", false, true},              // the same in Shift-JIS
      {"母屋", true, false},              // Shift-JIS bytes are no UTF-8
      {utf8_moya, false, false},          // UTF-8 bytes are no Shift-JIS
      {"\xf0\x9f\x98\x80", true, false},  // a character Shift-JIS cannot hold
      {"\xe3\x80\x93", true, true},        // the geta mark itself, typed
      {std::string(30, 'x'), true, true},
      {std::string(31, 'x'), true, false},               // beyond the heading's 30 columns
      {"a\x1b" "b", true, false},                        // a control character
      // Every character is tested: the geta mark lets none pass that Shift-JIS cannot hold.
      {"\xe3\x80\x93\xe6\xa2\x81\xf0\x9f\x98\x80", true, false},  // 〓梁😀
      {"\xe3\x80\x93\xff", true, false},                  // 〓 and a byte that is no UTF-8
      {"\x89\xae\xf0\x40", false, false},                 // 屋 and a user-defined character
  };
  for (const auto& c : cases) {
    const Outcome<HeadingName> name = heading_name(c.typed, c.utf8);
    EXPECT_EQ(static_cast<bool>(name), c.shown) << c.typed << (c.utf8 ? " in UTF-8" : " in Shift-JIS");
    if (name && c.utf8) {
      EXPECT_EQ(name_in_utf8((*name).name), c.typed);
      EXPECT_EQ((*name).utf8, c.typed);  // the UTF-8 is what was typed, converted once
    }
  }
}

}  // namespace
}  // namespace purlin
