#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

/// Code page 932 (Shift-JIS as Windows and glibc's iconv know it) and UTF-8, one character at a
/// time, so that a width counted in Shift-JIS bytes survives the conversion: a character of two
/// bytes stays two columns wide and a byte that stands alone stays one column wide.
namespace purlin {

/// True for a byte that begins a double-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool is_lead_byte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

/// True for a byte that may end a double-byte character (0x40-0x7E, 0x80-0xFC).
constexpr bool is_trail_byte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

/// True when `bytes` are whole Shift-JIS characters: every lead byte followed by a trail byte,
/// and no byte that is no character (0x80, 0xA0, 0xFD-0xFF). Examples: "C-100" and "母屋" yes,
/// a lone lead byte "\x95" no.
constexpr bool is_shift_jis(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF)) continue;
    if (!is_lead_byte(byte) || i + 1 == bytes.size() || !is_trail_byte(static_cast<unsigned char>(bytes[i + 1])))
      return false;
    ++i;
  }
  return true;
}

/// The bytes of the character that starts `bytes` (not empty): 2 for a lead byte followed by a
/// trail byte, else 1.
constexpr std::size_t character_length(std::string_view bytes) {
  return bytes.size() >= 2 && is_lead_byte(static_cast<unsigned char>(bytes[0])) &&
                 is_trail_byte(static_cast<unsigned char>(bytes[1]))
             ? 2
             : 1;
}

/// The geta mark 〓, which Japanese printing sets for a character it has no type for.
inline constexpr std::string_view geta_mark_cp932 = "\x81\xac";
inline constexpr std::string_view geta_mark_utf8 = "\xe3\x80\x93";

/// The length of the UTF-8 character at the start of `bytes` (not empty), or 0 when it does not
/// start a well-formed one.
std::size_t utf8_length(std::string_view bytes);

/// The code point of the well-formed UTF-8 character at the start of `utf8` (not empty).
/// Example: "\xe3\x80\x93" (〓) -> U+3013.
char32_t code_point_of(std::string_view utf8);

/// One conversion direction of glibc's iconv, owned.
class Iconv {
 public:
  Iconv(const char* to, const char* from);
  ~Iconv();
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool usable() const { return handle_ != invalid(); }
  /// Converts all of `in` into `out`; the converted length, or -1 when iconv refuses it.
  long convert(std::string_view in, char* out, std::size_t capacity);

 private:
  static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
  iconv_t handle_;
};

/// One character of code page 932 text and its UTF-8.
struct DecodedCharacter {
  std::size_t length;     // bytes it took: 1, or 2 for a double-byte character
  std::string_view utf8;  // valid until the next call of the decoder
};

/// Code page 932 into UTF-8, a character at a time. A double-byte character becomes its
/// Unicode character (0x817C the full-width hyphen-minus U+FF0D, 0x815F the full-width reverse
/// solidus U+FF3C); one that has no Unicode character, or is user-defined (0xF040-0xF9FC), becomes
/// the geta mark 〓. A byte below 0x80 is itself. A lead byte without its trail byte, and a byte
/// the code page leaves unassigned (0x80, 0xA0, 0xFD-0xFF), become one blank.
class Cp932Decoder {
 public:
  Cp932Decoder();
  /// The character at the start of `bytes`, which is not empty.
  DecodedCharacter next(std::string_view bytes);
  /// Appends the UTF-8 of all of `bytes` to `out`, which has room for 3 bytes per input byte;
  /// returns the bytes written.
  std::size_t convert(std::string_view bytes, char* out);

 private:
  static std::size_t run_for_iconv(std::string_view bytes);

  Iconv iconv_;
  char utf8_[4]{};
};

/// UTF-8 into code page 932, a character at a time: a character that the code page cannot hold,
/// and a byte that is not part of a valid UTF-8 character, become the geta mark 〓.
class Cp932Encoder {
 public:
  Cp932Encoder();
  /// Writes the code page 932 of all of `utf8` into `out`, which has room for 2 bytes per
  /// input byte; returns the bytes written.
  std::size_t convert(std::string_view utf8, char* out);

 private:
  Iconv iconv_;
};

/// All of `cp932` in UTF-8, as Cp932Decoder converts it.
std::string utf8_of_cp932(std::string_view cp932);

}  // namespace purlin
