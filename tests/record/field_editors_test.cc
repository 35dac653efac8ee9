// The table-driven editors against the editors they replace, over every value class they
// meet: the previous integer editor (digits two at a time by division) is kept here as the
// reference, and the span editor is compared with format_real, which it stands in for.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "record/field_format.h"

namespace purlin {
namespace {

/// The integer editor as it was before the digit tables: digits two at a time from the right.
std::string reference_integer(std::int64_t value, std::size_t width) {
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::string out(width, ' ');
  std::uint64_t magnitude = value < 0 ? 0u - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  static constexpr std::uint64_t widest[] = {
      1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
      10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000,
      1000000000000000, 10000000000000000, 100000000000000000, 1000000000000000000,
      10000000000000000000u};
  std::size_t digit_columns = value < 0 ? width - 1 : width;
  if (width == 0 || (digit_columns < std::size(widest) && magnitude >= widest[digit_columns]))
    return std::string(width, '*');
  char* end = out.data() + width;
  char* digit = end;
  for (; magnitude >= 100; magnitude /= 100) {
    digit -= 2;
    digit[0] = pairs[2 * (magnitude % 100)];
    digit[1] = pairs[2 * (magnitude % 100) + 1];
  }
  if (magnitude >= 10) {
    digit -= 2;
    digit[0] = pairs[2 * magnitude];
    digit[1] = pairs[2 * magnitude + 1];
  } else {
    *--digit = static_cast<char>('0' + magnitude);
  }
  if (value < 0) *--digit = '-';
  return out;
}

std::string integer(std::int64_t value, std::size_t width) {
  char out[max_field_width];
  format_integer(value, width, out);
  return {out, width};
}

/// The load field edited into a blank record, with the blank after it and the bytes around it.
std::string load_field(std::int64_t value) {
  char out[10];
  std::memset(out, ' ', sizeof out);
  edit_load_field(value, out + 1);
  return {out, sizeof out};
}

/// Every class of value: all from -1.1 million to 1.1 million (every length of digits, every
/// group, signs, the edges of the 6 columns), each power of ten and its neighbours, the 64-bit
/// extremes, and a million values spread over every magnitude.
std::vector<std::int64_t> integer_cases() {
  std::vector<std::int64_t> values;
  for (std::int64_t v = -1100000; v <= 1100000; ++v) values.push_back(v);
  for (std::int64_t power = 1; power <= INT64_MAX / 10; power *= 10)
    for (std::int64_t near : {power - 1, power, power + 1}) {
      values.push_back(near);
      values.push_back(-near);
      values.push_back(near * 7);
    }
  values.insert(values.end(), {INT64_MIN, INT64_MIN + 1, INT64_MAX, INT64_MAX - 1,
                               std::int64_t{UINT32_MAX}, std::int64_t{UINT32_MAX} + 1});
  std::mt19937_64 random(34);
  for (int i = 0; i < 1000000; ++i) {
    const auto bits = random();
    values.push_back(static_cast<std::int64_t>(bits >> (bits & 63)) * ((bits & 64) ? -1 : 1));
  }
  return values;
}

TEST(IntegerEditors, AreThePreviousEditorForEveryValueAndWidth) {
  const std::vector<std::int64_t> values = integer_cases();
  std::size_t differences = 0;
  for (std::int64_t value : values) {
    const std::string before = reference_integer(value, 6);
    if (integer(value, 6) != before) ++differences;
    if (load_field(value) != " " + before + "   ") ++differences;  // a blank after the field
  }
  EXPECT_EQ(differences, 0u);
  // Every other width, over a sample of each class.
  for (std::size_t width = 0; width <= 21; ++width)
    for (std::size_t i = 0; i < values.size(); i += 97)
      ASSERT_EQ(integer(values[i], width), reference_integer(values[i], width))
          << values[i] << " in " << width;
}

std::string real(float value, std::size_t width, std::size_t decimals) {
  char out[max_field_width];
  format_real(value, width, decimals, out);
  return {out, width};
}

std::string span_field(float value) {
  char out[6];
  edit_span_field(value, out);
  return {out, 6};
}

TEST(SpanEditor, IsTheRealEditorForEverySingleItEditsFromItsBits) {
  // Every single from 1 up to 16 (the spans 1.00 .. 12.00 m and all between), each binade's
  // half-way cases included, and the edges either side where the real editor takes over.
  std::size_t differences = 0;
  for (std::uint32_t bits = 0x3F800000u; bits < 0x41800000u; ++bits) {
    const auto value = std::bit_cast<float>(bits);
    char out[6];
    edit_span_field(value, out);
    char expected[6];
    format_real(value, 6, 2, expected);
    if (std::memcmp(out, expected, 6) != 0) ++differences;
  }
  EXPECT_EQ(differences, 0u);
  for (float value : {0.0f, -0.0f, 0.995f, 0.99999994f, 16.0f, 16.005f, 99.996f, 999.996f,
                      -1.0f, -12.0f, 1e-40f, 3.4e38f, INFINITY, -INFINITY, NAN})
    EXPECT_EQ(span_field(value), real(value, 6, 2)) << value;
  EXPECT_EQ(span_field(1.0f), "  1.00");
  EXPECT_EQ(span_field(12.0f), " 12.00");
  EXPECT_EQ(span_field(1.005f), "  1.00");  // stored just below the half
  EXPECT_EQ(span_field(1.125f), "  1.13");  // an exact half, away from zero
}

}  // namespace
}  // namespace purlin
