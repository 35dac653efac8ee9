#include "codepage/cp932.h"

#include <cstring>

namespace purlin {
namespace {

constexpr bool is_user_defined_lead(unsigned char byte) { return byte >= 0xF0 && byte <= 0xF9; }

}  // namespace

std::size_t utf8_length(std::string_view bytes) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  unsigned char first = byte(0);
  std::size_t length = first < 0x80 ? 1 : first >= 0xC2 && first <= 0xDF ? 2
                     : first >= 0xE0 && first <= 0xEF ? 3 : first >= 0xF0 && first <= 0xF4 ? 4 : 0;
  if (length == 0 || length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  // Overlong forms, surrogates and code points above U+10FFFF are not well formed.
  if (length == 3 && ((first == 0xE0 && byte(1) < 0xA0) || (first == 0xED && byte(1) >= 0xA0)))
    return 0;
  if (length == 4 && ((first == 0xF0 && byte(1) < 0x90) || (first == 0xF4 && byte(1) >= 0x90)))
    return 0;
  return length;
}

char32_t code_point_of(std::string_view utf8) {
  auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
  switch (utf8_length(utf8)) {
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
             (byte(3) & 0x3F);
    default: return byte(0);
  }
}

Iconv::Iconv(const char* to, const char* from) : handle_(::iconv_open(to, from)) {}

Iconv::~Iconv() {
  if (usable()) ::iconv_close(handle_);
}

long Iconv::convert(std::string_view in, char* out, std::size_t capacity) {
  if (!usable()) return -1;
  char* in_next = const_cast<char*>(in.data());
  std::size_t in_left = in.size();
  char* out_next = out;
  std::size_t out_left = capacity;
  ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // a fresh start for every character
  // iconv stops before the end of its input only with an error.
  if (::iconv(handle_, &in_next, &in_left, &out_next, &out_left) == static_cast<std::size_t>(-1))
    return -1;
  return out_next - out;
}

Cp932Decoder::Cp932Decoder() : iconv_("UTF-8", "CP932") {}

DecodedCharacter Cp932Decoder::next(std::string_view bytes) {
  auto first = static_cast<unsigned char>(bytes[0]);
  if (first < 0x80) return {1, bytes.substr(0, 1)};
  std::size_t length = character_length(bytes);
  if (length == 2 && is_user_defined_lead(first)) return {2, geta_mark_utf8};
  long converted = iconv_.convert(bytes.substr(0, length), utf8_, sizeof utf8_);
  if (converted > 0) return {length, {utf8_, static_cast<std::size_t>(converted)}};
  return {length, length == 2 ? geta_mark_utf8 : std::string_view(" ")};
}

/// The bytes at the start of `bytes` that iconv may take at once: whole characters, none of them
/// ASCII (copied as it is) or user-defined (the geta mark, whatever iconv would make of it).
std::size_t Cp932Decoder::run_for_iconv(std::string_view bytes) {
  std::size_t run = 0;
  while (run < bytes.size()) {
    const auto first = static_cast<unsigned char>(bytes[run]);
    if (first < 0x80 || is_user_defined_lead(first)) break;
    const std::size_t length = character_length(bytes.substr(run));
    if (run + length > bytes.size()) break;
    run += length;
  }
  return run;
}

std::size_t Cp932Decoder::convert(std::string_view bytes, char* out) {
  std::size_t written = 0;
  while (!bytes.empty()) {
    // A run converted at once is what its characters give one at a time (the code page keeps no
    // state); a run iconv refuses is converted a character at a time, each by its own rule.
    if (const std::size_t run = run_for_iconv(bytes); run > 1) {
      const long converted = iconv_.convert(bytes.substr(0, run), out + written, 3 * run);
      if (converted > 0) {
        written += static_cast<std::size_t>(converted);
        bytes.remove_prefix(run);
        continue;
      }
    }
    DecodedCharacter character = next(bytes);
    std::memcpy(out + written, character.utf8.data(), character.utf8.size());
    written += character.utf8.size();
    bytes.remove_prefix(character.length);
  }
  return written;
}

Cp932Encoder::Cp932Encoder() : iconv_("CP932", "UTF-8") {}

std::size_t Cp932Encoder::convert(std::string_view utf8, char* out) {
  std::size_t written = 0;
  while (!utf8.empty()) {
    if (static_cast<unsigned char>(utf8[0]) < 0x80) {  // ASCII is itself in both
      out[written++] = utf8[0];
      utf8.remove_prefix(1);
      continue;
    }
    std::size_t length = utf8_length(utf8);
    long converted = length == 0 ? -1 : iconv_.convert(utf8.substr(0, length), out + written, 2);
    if (converted <= 0) {
      std::memcpy(out + written, geta_mark_cp932.data(), geta_mark_cp932.size());
      converted = static_cast<long>(geta_mark_cp932.size());
    }
    written += static_cast<std::size_t>(converted);
    utf8.remove_prefix(length == 0 ? 1 : length);
  }
  return written;
}

std::string utf8_of_cp932(std::string_view cp932) {
  // One converter for the program's run: opening one costs more than converting a line, and a
  // text is converted a line at a time (the program has one thread; the converter keeps no state
  // between characters).
  static Cp932Decoder decoder;
  std::string utf8(3 * cp932.size(), '\0');
  utf8.resize(decoder.convert(cp932, utf8.data()));
  return utf8;
}

}  // namespace purlin
