/*
 * Turns an answer line into an integer, a real or a 30-byte name, with bad input reported as a
 * FieldFailure value. The numeric readers work in two steps: cut_numeric_field copies the field's
 * columns up to a comma without blanks, then a parser must accept the whole of that text. The
 * single reader narrows what the double parser returns, while the text reader skips both steps and
 * cannot fail. Nothing is kept between calls; `consumed` alone tells how far a field reached.
 */
#include "record/field_read.h"

#include <cfloat>
#include <cstdlib>
#include <string>

#include "codepage/cp932.h"

namespace purlin {
namespace {

/// The text of a numeric field: its first `width` columns up to a comma, blanks and tabs
/// left out.
struct NumericFieldText {
  char bytes[real_field_width];
  std::size_t length = 0;
  std::size_t consumed = 0;
  std::string_view text() const { return {bytes, length}; }
};

// `width` must not exceed real_field_width, the size of the buffer. An empty line gives an empty
// text with nothing consumed.
NumericFieldText cut_numeric_field(std::string_view line, std::size_t width) {
  NumericFieldText field;
  std::size_t columns = line.size() < width ? line.size() : width;
  for (std::size_t i = 0; i < columns; ++i) {
    char c = line[i];
    // Counted before the comma test, so the closing comma belongs to the field: "1,5" yields the
    // text "1" with 2 bytes consumed.
    field.consumed = i + 1;
    if (c == ',') break;
    if (c == ' ' || c == '\t') continue;
    field.bytes[field.length++] = c;
  }
  return field;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// The value of `c` as a digit of base 36, or 36 when it is none.
int digit_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return 36;
}

// An empty text or a lone sign runs no digit step and gives 0.
FieldResult<std::int32_t> parse_choice(std::string_view text) {
  static_assert(choice_field_width == 2, "the digits before a base mark name a base of 36 at most");
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  int base = 10;
  bool base_marked = false;
  bool digits_before_mark = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '#') {
      if (base_marked) return {0, FieldFailure::repeated_base_mark};
      // "#" and "0#" select base 16, while "8#" turns the 8 read so far into the base and starts
      // the value again at 0.
      if (!digits_before_mark || value == 0) {
        base = 16;
      } else if (value >= 2) {  // a base of 2 to 9: the mark follows one digit at most
        base = static_cast<int>(value);
      } else {
        return {0, FieldFailure::invalid_base};
      }
      base_marked = true;
      value = 0;
      continue;
    }
    // Letters count as digits only after a mark; before one, 36 fails the test against base 10.
    int digit = base_marked ? digit_value(c) : (is_digit(c) ? c - '0' : 36);
    if (digit >= base) return {0, FieldFailure::invalid_integer};
    value = value * base + digit;
    digits_before_mark = digits_before_mark || !base_marked;
  }
  return {static_cast<std::int32_t>(negative ? -value : value)};
}

bool starts_exponent(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

/// The real of `text` rounded once, to double; beyond the double range is real_out_of_range.
FieldResult<double> parse_double(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  std::string digits;  // significant digits of the mantissa, leading zeros left out
  long decimal_shift = 0;
  bool seen_point = false;
  bool seen_digit = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.') {
      if (seen_point)
        return {0.0, seen_digit ? FieldFailure::invalid_real : FieldFailure::invalid_real_point};
      seen_point = true;
    } else if (is_digit(c)) {
      seen_digit = true;
      if (c != '0' || !digits.empty()) digits += c;
      // Zeros after the point shift even when they are dropped: ".05" leaves the digits "5" and a
      // shift of -2, hence 5e-2.
      if (seen_point) --decimal_shift;
    } else {
      break;
    }
  }

  long exponent = 0;
  // A bare sign also opens the exponent and is left for the sign test below: "1.5+3" has digits
  // "15", shift -1 and exponent 3, hence 15e2.
  if (i < text.size() && (starts_exponent(text[i]) || text[i] == '+' || text[i] == '-')) {
    if (starts_exponent(text[i])) ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    if (i == text.size() || !is_digit(text[i])) return {0.0, FieldFailure::invalid_real};
    // Ten columns leave room for nine exponent digits at most, which a long holds.
    for (; i < text.size() && is_digit(text[i]); ++i) exponent = exponent * 10 + (text[i] - '0');
    if (exponent_negative) exponent = -exponent;
  }
  if (i != text.size()) return {0.0, FieldFailure::invalid_real};
  // Tested after the syntax, so "0E" is still invalid_real; an empty field, or zero with any
  // exponent, ends here.
  if (digits.empty()) return {0.0};

  // The digits were taken without their leading zeros, so a shift of the decimal point
  // from the dropped zeros is already in decimal_shift.
  std::string number = (negative ? "-" : "") + digits + "e" + std::to_string(exponent + decimal_shift);
  double value = std::strtod(number.c_str(), nullptr);  // correctly rounded to double
  // strtod answers an overflow with an infinity, which these comparisons catch; an underflow
  // passes as a subnormal or zero.
  if (value > DBL_MAX || value < -DBL_MAX) return {0.0, FieldFailure::real_out_of_range};
  return {value};
}

FieldResult<float> parse_real(std::string_view text) {
  FieldResult<double> exact = parse_double(text);
  if (!exact.ok()) return {0, exact.failure};
  // Checked while still a double, because converting a value beyond the single range is undefined.
  if (exact.value > FLT_MAX || exact.value < -FLT_MAX) return {0, FieldFailure::real_out_of_range};
  return {static_cast<float>(exact.value)};
}

// Sets the length on failures too, so the caller knows where a rejected field ended.
template <typename T>
FieldResult<T> with_consumed(FieldResult<T> result, std::size_t consumed) {
  result.consumed = consumed;
  return result;
}

}  // namespace

FieldResult<std::int32_t> read_choice_field(std::string_view line) {
  NumericFieldText field = cut_numeric_field(line, choice_field_width);
  return with_consumed(parse_choice(field.text()), field.consumed);
}

FieldResult<float> read_real_field(std::string_view line) {
  NumericFieldText field = cut_numeric_field(line, real_field_width);
  return with_consumed(parse_real(field.text()), field.consumed);
}

FieldResult<double> read_double_field(std::string_view line) {
  NumericFieldText field = cut_numeric_field(line, real_field_width);
  return with_consumed(parse_double(field.text()), field.consumed);
}

FieldResult<PurlinName> read_text_field(std::string_view line) {
  FieldResult<PurlinName> result;
  result.value.fill(' ');
  result.consumed = line.size() < text_field_width ? line.size() : text_field_width;
  line.copy(result.value.data(), result.consumed);
  PurlinName& name = result.value;
  for (std::size_t i = 0; i < name.size();) {
    auto byte = static_cast<unsigned char>(name[i]);
    // Stepping by whole characters keeps a second half from being taken for a lead byte. With "A"
    // and 15 full-width characters, 14 of them fill bytes 1 to 28, and byte 29 is the cut lead
    // byte that gets blanked.
    std::size_t length = character_length({name.data() + i, name.size() - i});
    if (byte < 0x20 || byte == 0x7F || (length == 1 && is_lead_byte(byte) && i + 1 == name.size()))
      name[i] = ' ';
    i += length;
  }
  return result;
}

}  // namespace purlin
