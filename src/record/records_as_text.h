#pragma once

#include <string>
#include <string_view>

/// The printer's records as text to read: lines and pages, in the character set of the reader.
namespace purlin {

/// The character sets text is written in: UTF-8, or Shift-JIS (code page 932) as the records are.
enum class TextEncoding { utf8, shift_jis };

/// The records `records` (code page 932, with the carriage control's CR LF, FF, BS and CR) as
/// text: each line ended by one LF, pages separated by one form feed, in `encoding`. The bytes
/// that only move a printer's carriage go, and so does the page a report ends by opening.
/// Examples: " a\r\n\r\n\f\b \rb\r\n\f\b \r\r\n" -> " a\n\n\fb\n"; " a\r\n" -> " a\n".
std::string records_as_text(std::string_view records, TextEncoding encoding);

}  // namespace purlin
