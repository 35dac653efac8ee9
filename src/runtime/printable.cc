#include "runtime/printable.h"

#include <cstdio>

#include "runtime/locale_charset.h"

namespace purlin {

namespace {

void add_escape(std::string& shown, unsigned char byte) {
  switch (byte) {
    case '\n': shown += "\\n"; return;
    case '\r': shown += "\\r"; return;
    case '\t': shown += "\\t"; return;
    case 0x1B: shown += "\\e"; return;
    default: break;
  }
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02x", byte);
  shown += escape;
}

bool is_c0_or_del(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }
bool is_c1(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F; }
bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

/// The length of the well-formed UTF-8 character at `text`'s start, 0 when there is none
/// (a stray continuation byte, a truncated or overlong sequence, a surrogate).
std::size_t utf8_character_length(std::string_view text) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if (!is_continuation(at(i))) return 0;
  if ((lead == 0xE0 && at(1) < 0xA0) || (lead == 0xED && at(1) > 0x9F) || (lead == 0xF0 && at(1) < 0x90) ||
      (lead == 0xF4 && at(1) > 0x8F))
    return 0;
  return length;
}

/// UTF-8: a character is kept whole unless it is a C1 control (U+0080-U+009F); a byte that
/// begins no character is escaped when an 8-bit terminal could take it for a C1 control.
std::string printable_utf8(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    std::size_t length = byte < 0x80 ? 1 : utf8_character_length(text);
    const bool c1 = length == 2 && byte == 0xC2 && is_c1(static_cast<unsigned char>(text[1]));
    if (length == 0) {
      if (is_c1(byte)) add_escape(shown, byte); else shown += text[0];
      length = 1;
    } else if (c1 || is_c0_or_del(byte)) {
      for (std::size_t i = 0; i < length; ++i) add_escape(shown, static_cast<unsigned char>(text[i]));
    } else {
      shown.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return shown;
}

/// Shift-JIS: a double-byte character is kept whole, whatever its trail byte; a byte of the C1
/// range (0x80-0x9F) that begins no double-byte character is escaped.
std::string printable_shift_jis(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    const auto next = text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0;
    if (lead && ((next >= 0x40 && next <= 0x7E) || (next >= 0x80 && next <= 0xFC))) {
      shown.append(text.substr(0, 2));
      text.remove_prefix(2);
      continue;
    }
    if (is_c0_or_del(byte) || is_c1(byte)) add_escape(shown, byte); else shown += text[0];
    text.remove_prefix(1);
  }
  return shown;
}

}  // namespace

std::string printable(std::string_view text) {
  return locale_is_utf8() ? printable_utf8(text) : printable_shift_jis(text);
}

std::string shell_quoted(std::string_view path) {
  bool plain = !path.empty();
  for (char c : path)
    plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      std::string_view("/._-+,:@%=~").find(c) != std::string_view::npos);
  if (plain) return std::string(path);
  std::string quoted = "'";
  for (char c : printable(path)) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace purlin
