#include "codepage/cp932.h"

#include <gtest/gtest.h>

#include <string>

#include "support/utf8_text.h"

namespace purlin {
namespace {

using testing::u8;

std::string decoded(const std::string& sjis) {
  Cp932Decoder decoder;
  std::string out(3 * sjis.size(), '\0');
  out.resize(decoder.convert(sjis, out.data()));
  return out;
}

std::string encoded(const std::string& utf8) {
  Cp932Encoder encoder;
  std::string out(2 * utf8.size(), '\0');
  out.resize(encoder.convert(utf8, out.data()));
  return out;
}

struct Conversion {
  const char* sjis;
  const char8_t* utf8;
};

TEST(Cp932Decoder, KeepsEveryWidthOfTheShiftJisBytes) {
  const Conversion cases[] = {
      {"A\\~", u8"A\\~"},
      {"\x81\x7c\x81\x5f", u8"－＼"},  // full-width hyphen-minus and reverse solidus
      {"\xa5\xca\xdf", u8"･ﾊﾟ"},       // half-width katakana stay one column each
      {"\x87\x40\x87\x8a\xfb\xfc", u8"①㈱髙"},
      {"\x85\x40", u8"〓"},            // a double-byte code with no character
      {"\xf0\x40\xf9\xfc", u8"〓〓"},  // user-defined characters
      {"\x80\xa0\xfd\xff", u8"    "},  // unassigned single bytes
      {"ab\x82", u8"ab "},             // a lone lead byte at the end
      {"\x82 x", u8"  x"},             // a lead byte whose next byte cannot end it
  };
  for (const Conversion& c : cases) EXPECT_EQ(decoded(c.sjis), u8(c.utf8)) << c.sjis;
}

TEST(Cp932Encoder, SetsTheGetaMarkForWhatTheCodePageCannotHold) {
  const Conversion cases[] = {
      {"\x95\xea\x89\xae \x81\x7c", u8"母屋 －"},
      {"\x87\x40\x87\x8a\xfb\xfc", u8"①㈱髙"},
      {"C\x81\xac" "1", u8"C😀1"},     // outside code page 932
      {"\x81\xac\x81\xac", u8"\xe6\xaf"},  // a character cut short: two bytes that are not UTF-8
      {"\x81\xac\x81\xac" "x", u8"\xc0\xafx"},  // an overlong form: two bytes that are not UTF-8
      {"\xb1", u8"ｱ"},
      {"\x81\xac\x81\xac\x81\xac", u8"\xed\xa0\x80"},  // a surrogate is no character
      {"\x81\xac\x81\xac\x81\xac\x81\xac", u8"\xf0\x80\x80\x80"},  // an overlong form
      {"\x81\xac\x81\xac\x81\xac\x81\xac", u8"\xf4\x90\x80\x80"},  // beyond U+10FFFF
      {"\x81\xac" "AB", u8"\xe6" "AB"},  // a lead byte whose next bytes do not continue it
      {"\x81\xac\x81\xac\x81\xac", u8"\xe0\x80\x80"},  // an overlong form
      // Well formed, but outside code page 932: one geta mark for the whole character.
      {"\x81\xac", u8"\xe0\xa0\x80"},      // U+0800
      {"\x81\xac", u8"\xed\x9f\xbf"},      // U+D7FF, the last before the surrogates
      {"\x81\xac", u8"\xf4\x8f\xbf\xbf"},  // U+10FFFF
  };
  for (const Conversion& c : cases) EXPECT_EQ(encoded(u8(c.utf8)), c.sjis) << c.sjis;
  EXPECT_EQ(encoded("\xff\x1a\r\n"), "\x81\xac\x1a\r\n");
}

TEST(Iconv, ACharacterSetTheSystemDoesNotKnowConvertsNothing) {
  Iconv unknown("NO-SUCH-CHARACTER-SET", "UTF-8");
  EXPECT_FALSE(unknown.usable());
  char out[8];
  EXPECT_EQ(unknown.convert("A", out, sizeof out), -1);
}

TEST(Cp932, IsShiftJisOnlyForWholeCharacters) {
  const std::pair<std::string, bool> cases[] = {
      {"C-100", true},      {"\x95\xea\x89\xae", true},  // 母屋
      {"\xb1", true},       {"\x95", false},               // a lone lead byte
      {"\x95 x", false},    // a lead byte whose next byte cannot end it
      {"\x80", false},      {"\xa0", false}, {"\xfd", false},
  };
  for (const auto& [bytes, whole] : cases) EXPECT_EQ(is_shift_jis(bytes), whole) << bytes;
}

TEST(Cp932, CodePointOfAUtf8Character) {
  EXPECT_EQ(code_point_of("A"), char32_t{0x41});
  EXPECT_EQ(code_point_of(u8(u8"ｱ")), char32_t{0xFF71});
  EXPECT_EQ(code_point_of(u8(u8"〓x")), char32_t{0x3013});  // only the first character counts
  EXPECT_EQ(code_point_of("\xf0\x9f\x98\x80"), char32_t{0x1F600});  // an emoji
}

TEST(Cp932, EveryDoubleByteCharacterDecodesToOneCharacterThatEncodesBack) {
  Cp932Decoder decoder;
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!is_lead_byte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string sjis{char(lead), char(trail)};
      DecodedCharacter character = decoder.next(sjis);
      ASSERT_EQ(character.length, 2u) << std::hex << lead << trail;
      std::string utf8(character.utf8);
      if (utf8 == u8(u8"〓") && sjis != "\x81\xac") continue;
      // Duplicates of the IBM extensions encode as one of their codes; it decodes the same.
      EXPECT_EQ(decoded(encoded(utf8)), utf8) << std::hex << lead << trail;
      ++characters;
    }
  }
  EXPECT_GT(characters, 7000);
}

TEST(Cp932Decoder, ATextDecodesAsItsCharactersOneAtATime) {
  // Every byte pair and single byte of the code page in one text, runs of them between ASCII,
  // user-defined and unassigned bytes: converted at once, they give what each gives alone.
  std::string text;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) text += {char(lead), char(trail)};
    text += "x";
  }
  Cp932Decoder decoder;
  std::string one_at_a_time;
  for (std::string_view rest = text; !rest.empty();) {
    DecodedCharacter character = decoder.next(rest);
    one_at_a_time += character.utf8;
    rest.remove_prefix(character.length);
  }
  EXPECT_EQ(decoded(text), one_at_a_time);
  EXPECT_EQ(utf8_of_cp932(text), one_at_a_time);
}

}  // namespace
}  // namespace purlin
