/*
 * Converts typed text between UTF-8 and code page 932, and picks how a table's rows are computed.
 * Typed text goes through typed_text(), which gives back both encodings or a reason for refusing;
 * heading_name() builds on it and then puts the code page 932 bytes into the blank-padded field.
 * For output, utf8_name_of() prefers the UTF-8 kept from typing and converts the field only when
 * that is empty.
 */
#include "report/table_request.h"

#include "codepage/cp932.h"
#include "runtime/printable.h"

namespace purlin {

std::string name_in_utf8(const PurlinName& name) {
  std::string_view text = bytes_of(name);
  // For an all-blank name find_last_not_of() gives npos, and npos + 1 wraps to 0, so the result is
  // empty.
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  return utf8_of_cp932(text);
}

std::vector<LoadTableRow> rows_of_table(const TableRequest& table) {
  return table.through_row == 0 ? compute_table(table.input) : compute_rows(table.input, table.through_row);
}

std::string utf8_name_of(const TableRequest& table) {
  return table.utf8_name.empty() ? name_in_utf8(table.name) : table.utf8_name;
}

namespace {

/// The code page 932 of UTF-8 text whose characters the code page holds, each tested alone.
Outcome<std::string> cp932_of_utf8(std::string_view utf8) {
  Cp932Encoder encoder;
  std::string cp932;
  char out[8];
  while (!utf8.empty()) {
    const std::size_t length = utf8_length(utf8);
    // Stopping here also keeps the loop finite, since removing a prefix of 0 bytes would never
    // shorten the text.
    if (length == 0) return Failure{"is not UTF-8, the character set of this locale"};
    const std::string_view character = utf8.substr(0, length);
    const std::string_view converted(out, encoder.convert(character, out));
    // A geta mark that comes out for some other character is the encoder's substitute, so the text
    // is refused rather than altered.
    if (converted == geta_mark_cp932 && character != geta_mark_utf8)
      return Failure{"holds a character that Shift-JIS cannot hold, '" + printable(character) + "'"};
    cp932 += converted;
    utf8.remove_prefix(length);
  }
  return cp932;
}

/// The UTF-8 of Shift-JIS text whose characters all have a Unicode character.
Outcome<std::string> utf8_of_shift_jis(std::string_view cp932) {
  if (!is_shift_jis(cp932)) return Failure{"is not Shift-JIS, the character set of this locale"};
  Cp932Decoder decoder;
  std::string utf8;
  while (!cp932.empty()) {
    const DecodedCharacter character = decoder.next(cp932);
    if (character.utf8 == geta_mark_utf8 && cp932.substr(0, character.length) != geta_mark_cp932)
      return Failure{"holds a Shift-JIS character that has no Unicode character, '" +
                     printable(cp932.substr(0, character.length)) + "'"};
    utf8 += character.utf8;
    cp932.remove_prefix(character.length);
  }
  return utf8;
}

}  // namespace

Outcome<TypedText> typed_text(const std::string& given, bool typed_in_utf8) {
  if (typed_in_utf8) {
    Outcome<std::string> cp932 = cp932_of_utf8(given);
    if (!cp932) return Failure{cp932.reason()};
    return TypedText{*cp932, given};
  }
  Outcome<std::string> utf8 = utf8_of_shift_jis(given);
  if (!utf8) return Failure{utf8.reason()};
  return TypedText{given, *utf8};
}

Outcome<HeadingName> heading_name(const std::string& typed, bool typed_in_utf8) {
  Outcome<TypedText> text = typed_text(typed, typed_in_utf8);
  if (!text) return Failure{text.reason()};
  const std::string& sjis = text->cp932;
  // This counts bytes, so 15 double-byte characters fill the field. It must come before the
  // comparison below, which views sjis.size() bytes of the field.
  if (sjis.size() > text_field_width) return Failure{"does not fit the heading's 30 columns"};
  PurlinName name = read_text_field(sjis).value;
  if (std::string_view(name.data(), sjis.size()) != sjis) return Failure{"holds a control character"};
  return HeadingName{name, text->utf8};
}

}  // namespace purlin
