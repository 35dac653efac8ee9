#include "record/field_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace purlin {
namespace {

/// Writes `text` right-justified in `width` columns, or asterisks when it does not fit.
/// (Fields are a few bytes wide; this file is compiled so that its byte loops stay loops.)
void justify(std::string_view text, std::size_t width, char* out) {
  if (text.size() > width) {
    std::memset(out, '*', width);
    return;
  }
  std::size_t pad = width - text.size();
  for (std::size_t i = 0; i < pad; ++i) out[i] = ' ';
  for (std::size_t i = 0; i < text.size(); ++i) out[pad + i] = text[i];
}

/// Decimal digits of `value`, at least `min_digits` of them, ending at `end`; returns the start.
char* put_digits(std::uint64_t value, std::size_t min_digits, char* end) {
  std::size_t count = 0;
  while (value != 0 || count < min_digits) {
    *--end = char('0' + value % 10);
    value /= 10;
    ++count;
  }
  return end;
}

/// The decimal digits of `magnitude` written from the right, three at a time from the
/// tables, ending at `end`; returns where they start.
template <typename Unsigned>
char* put_groups(Unsigned magnitude, char* end) {
  for (; magnitude >= 1000; magnitude /= 1000) {
    end -= 3;
    std::memcpy(end, digit_groups.zeros[magnitude % 1000], 3);
  }
  const std::size_t digits = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
  end -= digits;
  std::memcpy(end, digit_groups.zeros[magnitude] + 3 - digits, digits);
  return end;
}

}  // namespace

void format_real(float value, std::size_t width, std::size_t decimals, char* out) {
  if (!std::isfinite(value) || decimals > 9) {
    std::memset(out, '*', width);
    return;
  }
  // A single has 24 significant bits and 10^9 fits in 30, so the scaled value and its
  // fraction are exact in the 64-bit significand of long double.
  long double scale = 1;
  for (std::size_t i = 0; i < decimals; ++i) scale *= 10;
  long double scaled = std::fabs(static_cast<long double>(value)) * scale;
  if (scaled >= 1e18L) {  // wider than any field
    std::memset(out, '*', width);
    return;
  }
  long double whole = std::floor(scaled);
  auto rounded = static_cast<std::uint64_t>(whole);
  if (scaled - whole >= 0.5L) ++rounded;

  std::uint64_t divisor = static_cast<std::uint64_t>(scale);
  char text[48];
  char* end = text + sizeof text;
  char* start = put_digits(rounded % divisor, decimals, end);
  *--start = '.';
  std::uint64_t integer_part = rounded / divisor;
  if (integer_part != 0) start = put_digits(integer_part, 1, start);
  if (value < 0 && rounded != 0) *--start = '-';
  justify({start, static_cast<std::size_t>(end - start)}, width, out);
}

void format_integer(std::int64_t value, std::size_t width, char* out) {
  // Once it is known that the digits fit, they are written in place from the right, three at
  // a time.
  std::uint64_t magnitude = value < 0 ? 0u - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  // Columns for the digits: all of them, and one fewer for a minus sign. widest[n] is the
  // first magnitude that n columns cannot hold; 20 columns hold any 64-bit magnitude.
  static constexpr std::uint64_t widest[] = {
      1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
      10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000,
      1000000000000000, 10000000000000000, 100000000000000000, 1000000000000000000,
      10000000000000000000u};
  std::size_t digit_columns = value < 0 ? width - 1 : width;
  if (width == 0 || (digit_columns < std::size(widest) && magnitude >= widest[digit_columns])) {
    std::memset(out, '*', width);
    return;
  }
  // A load that fits a field of the report fits 32 bits, whose divisions are the cheaper ones.
  char* digit = magnitude <= UINT32_MAX ? put_groups(static_cast<std::uint32_t>(magnitude), out + width)
                                        : put_groups(magnitude, out + width);
  if (value < 0) *--digit = '-';
  while (digit > out) *--digit = ' ';
}

void format_text(std::string_view value, std::size_t width, char* out) {
  std::size_t n = value.size() < width ? value.size() : width;
  if (n > 0) std::memcpy(out, value.data(), n);
  std::memset(out + n, ' ', width - n);
}

std::string real_text(float value, std::size_t width, std::size_t decimals) {
  char field[max_field_width];
  format_real(value, width, decimals, field);
  std::string_view text(field, width);
  return std::string(text.substr(text.find_first_not_of(' ')));
}

std::string shortest_text(float value, int decimals) {
  char digits[64];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  std::string text(digits, end);
  const std::size_t point = text.find('.');
  const int shown = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  if (shown < decimals) {
    if (point == std::string::npos) text += '.';
    text.append(static_cast<std::size_t>(decimals - shown), '0');
  }
  return text;
}

std::string decimal_text(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace purlin
