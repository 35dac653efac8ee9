/*
 * Checks the readers that take one field from the front of an input line: an integer within two
 * columns, a real within ten, a text of thirty bytes. Numeric readers answer with a value and a
 * failure code, and the tables compare the value only where no failure is expected. A comma closes
 * a numeric field early but is ordinary text in a name. Several expected texts count bytes of
 * double-byte characters, so the literals must be compiled into such an encoding.
 */
#include "record/field_read.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

namespace purlin {
namespace {

// In a case that expects a failure, value is a filler that is not compared.
struct ChoiceCase {
  const char* line;
  std::int32_t value;
  FieldFailure failure;
};

TEST(ReadChoiceField, FollowsTheIntegerSyntaxWithinTwoColumns) {
  // Only two columns count: "  1" is two blanks and gives 0, "123" gives 12. Digits before the
  // mark name the base, so "2#" is base 2 with no digits, hence 0, while "1#" has no usable base.
  // After a leading mark there is room for one digit, whose value is the same in every base that
  // has it.
  const ChoiceCase cases[] = {
      {"", 0, FieldFailure::none},           {"2", 2, FieldFailure::none},
      {" 2", 2, FieldFailure::none},         {"1 ", 1, FieldFailure::none},
      {"  1", 0, FieldFailure::none},        {"12", 12, FieldFailure::none},
      {"123", 12, FieldFailure::none},       {"1,5", 1, FieldFailure::none},
      {",1", 0, FieldFailure::none},         {"-1", -1, FieldFailure::none},
      {"+", 0, FieldFailure::none},          {"-", 0, FieldFailure::none},
      {"\t3", 3, FieldFailure::none},        {"#2", 2, FieldFailure::none},
      {"#1", 1, FieldFailure::none},         {"#A", 10, FieldFailure::none},
      {"#a", 10, FieldFailure::none},        {"#5", 5, FieldFailure::none},
      {"2#", 0, FieldFailure::none},         {"#", 0, FieldFailure::none},
      {"0#", 0, FieldFailure::none},         // base 16, by a zero before the mark
      {"#.", 0, FieldFailure::invalid_integer},
      {"#{", 0, FieldFailure::invalid_integer},  // just past "z": no digit of any base
      {"1x", 0, FieldFailure::invalid_integer},
      {"x", 0, FieldFailure::invalid_integer},
      {"１", 0, FieldFailure::invalid_integer},
      {".", 0, FieldFailure::invalid_integer},
      {"+-", 0, FieldFailure::invalid_integer},
      {"##", 0, FieldFailure::repeated_base_mark},
      {"1#", 0, FieldFailure::invalid_base},
  };
  for (const ChoiceCase& c : cases) {
    FieldResult<std::int32_t> result = read_choice_field(c.line);
    EXPECT_EQ(result.failure, c.failure) << '"' << c.line << '"';
    if (c.failure == FieldFailure::none) {
      EXPECT_EQ(result.value, c.value) << '"' << c.line << '"';
    }
  }
}

TEST(ReadChoiceField, SaysHowMuchOfTheLineItTook) {
  // A failed field still reports what it took: "abc" stops at the two columns, not at the first
  // bad letter.
  EXPECT_EQ(read_choice_field("x").consumed, 1u);
  EXPECT_EQ(read_choice_field("abc").consumed, 2u);
  EXPECT_EQ(read_choice_field("x,5").consumed, 2u);  // the comma closes the field
  EXPECT_EQ(read_choice_field("").consumed, 0u);
}

// The values are compared for equality without tolerance, so each must be the very single the
// reader should return.
struct RealCase {
  const char* line;
  float value;
  FieldFailure failure;
};

TEST(ReadRealField, FollowsTheRealSyntaxWithinTenColumns) {
  // A sign after the digits opens an exponent without a letter: "1.5+3" is 1500 and "1-2" is 0.01.
  // Blanks between digits are skipped. The eleventh column is not read, so "00000000025" gives 2,
  // and "1234567890123" is read as 1234567890, whose nearest single is 1234567936. A second point
  // is invalid_real_point when no digit came before it, as in "..5", but invalid_real in "1.2.3".
  // Too large a value fails, whereas too small a one quietly becomes 0.
  const RealCase cases[] = {
      {"25", 25, FieldFailure::none},          {" 2 5", 25, FieldFailure::none},
      {"25.", 25, FieldFailure::none},         {".5", 0.5f, FieldFailure::none},
      {"2,5", 2, FieldFailure::none},          {"1.5E3", 1500, FieldFailure::none},
      {"1.5e3", 1500, FieldFailure::none},     {"1.5D3", 1500, FieldFailure::none},
      {"1.5d3", 1500, FieldFailure::none},     {"1.5+3", 1500, FieldFailure::none},
      {"15E+2", 1500, FieldFailure::none},     {"1-2", 0.01f, FieldFailure::none},
      {"", 0, FieldFailure::none},             {".", 0, FieldFailure::none},
      {"-", 0, FieldFailure::none},            {"E5", 0, FieldFailure::none},
      {"0.00", 0, FieldFailure::none},         {"-25", -25, FieldFailure::none},
      {"+2.5", 2.5f, FieldFailure::none},      {"1E-50", 0, FieldFailure::none},
      {"0.1", 0.1f, FieldFailure::none},       {"3.40282E38", 3.40282e38f, FieldFailure::none},
      {"1234567890123", 1234567936.0f, FieldFailure::none},
      {"00000000025", 2.0f, FieldFailure::none},
      {"1E", 0, FieldFailure::invalid_real},   {"1.2.3", 0, FieldFailure::invalid_real},
      {"1-", 0, FieldFailure::invalid_real},   {"abc", 0, FieldFailure::invalid_real},
      {"1E+", 0, FieldFailure::invalid_real},  {"25x", 0, FieldFailure::invalid_real},
      {"1E2.5", 0, FieldFailure::invalid_real}, {"1EX", 0, FieldFailure::invalid_real},
      {"..5", 0, FieldFailure::invalid_real_point},
      {"-..", 0, FieldFailure::invalid_real_point},
      {"1E39", 0, FieldFailure::real_out_of_range},
      {"-1E39", 0, FieldFailure::real_out_of_range},
      {"3.5E38", 0, FieldFailure::real_out_of_range},
      {"1E99999999", 0, FieldFailure::real_out_of_range},
  };
  for (const RealCase& c : cases) {
    FieldResult<float> result = read_real_field(c.line);
    EXPECT_EQ(result.failure, c.failure) << '"' << c.line << '"';
    if (c.failure == FieldFailure::none) {
      EXPECT_EQ(result.value, c.value) << '"' << c.line << '"';
    }
  }
}

TEST(ReadRealField, ZeroMantissaIsPositiveAndTinyValuesKeepTheirSign) {
  EXPECT_FALSE(std::signbit(read_real_field("-0").value));
  EXPECT_FALSE(std::signbit(read_real_field("-0E-99").value));
  float tiny = read_real_field("-1E-50").value;
  EXPECT_EQ(tiny, 0.0f);
  // Negative zero equals 0.0f, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(tiny));
  // 1E-45 is the nearest subnormal, the smallest single above zero.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(read_real_field("1E-45").value), 1u);
}

TEST(ReadRealField, RoundsToTheNearestSingleTiesToEven) {
  // From 2^24 = 16777216 singles lie 2 apart, so both odd numbers here are exact ties, one going
  // down and the next up.
  EXPECT_EQ(read_real_field("16777217").value, 16777216.0f);  // halfway: to even
  EXPECT_EQ(read_real_field("16777219").value, 16777220.0f);
  // The text fills the ten columns exactly; halfway between 1 and the next single is about
  // 1.0000000596.
  EXPECT_EQ(read_real_field("1.00000006").value, 1.00000011920928955078125f);  // above halfway
}

TEST(ReadTextField, TakesThirtyBytesAsTyped) {
  // The string is built from the array's size, so trailing blanks are compared too.
  auto as_string = [](const PurlinName& name) { return std::string(name.data(), name.size()); };
  EXPECT_EQ(as_string(read_text_field("ABC").value), "ABC" + std::string(27, ' '));
  EXPECT_EQ(as_string(read_text_field("").value), std::string(30, ' '));
  std::string forty(40, 'x');
  EXPECT_EQ(as_string(read_text_field(forty).value), std::string(30, 'x'));
  EXPECT_EQ(as_string(read_text_field(" a,b").value), " a,b" + std::string(26, ' '));
}

std::string repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

TEST(ReadTextField, NeverHandsOnAControlByteOrHalfACharacter) {
  auto as_string = [](const PurlinName& name) { return std::string(name.data(), name.size()); };
  // Each expected name is thirty bytes long. In the second case "A" and fourteen characters make
  // 29 bytes, so the fifteenth would be split and its first byte becomes a blank. In the last,
  // twelve single bytes and one double-byte character make 14, leaving 16 blanks.
  const std::pair<std::string, std::string> cases[] = {
      // Byte 30 opens a double-byte character whose second byte is cut: a blank.
      {std::string(29, 'a') + "母屋", std::string(29, 'a') + " "},
      {"A" + repeated("あ", 15), "A" + repeated("あ", 14) + " "},
      // A character that ends at byte 30 is whole.
      {std::string(28, 'a') + "母屋", std::string(28, 'a') + "母"},
      // Control bytes (form feeds, ESC, tab, DEL) become blanks; the second byte of a character
      // that looks like a control character (表 ends in 0x5C) is left alone.
      {"C\f\f100\x1b[2J\t\x7f表", "C  100 [2J  表" + std::string(16, ' ')},
  };
  for (const auto& [line, name] : cases)
    EXPECT_EQ(as_string(read_text_field(line).value), name) << line;
}

}  // namespace
}  // namespace purlin
