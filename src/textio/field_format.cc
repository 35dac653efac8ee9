#include "textio/field_format.h"

#include <cmath>
#include <cstring>

namespace purlin {
namespace {

/// Writes `text` right-justified in `width` columns, or asterisks when it does not fit.
void justify(std::string_view text, std::size_t width, char* out) {
  if (text.size() > width) {
    std::memset(out, '*', width);
    return;
  }
  std::size_t pad = width - text.size();
  std::memset(out, ' ', pad);
  std::memcpy(out + pad, text.data(), text.size());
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

void format_integer(std::int32_t value, std::size_t width, char* out) {
  // Written in place from the right: this runs nine times for every row of a table.
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                      : static_cast<std::uint32_t>(value);
  std::size_t length = value < 0 ? 2 : 1;
  for (std::uint32_t rest = magnitude / 10; rest != 0; rest /= 10) ++length;
  if (length > width) {
    std::memset(out, '*', width);
    return;
  }
  char* digit = out + width;
  do {
    *--digit = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--digit = '-';
  while (digit > out) *--digit = ' ';
}

void format_text(std::string_view value, std::size_t width, char* out) {
  std::size_t n = value.size() < width ? value.size() : width;
  if (n > 0) std::memcpy(out, value.data(), n);
  std::memset(out + n, ' ', width - n);
}

}  // namespace purlin
