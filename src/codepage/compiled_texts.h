#pragma once

#include <cstddef>
#include <string_view>

/// The program's texts as compiled: written in the source as UTF-8 and compiled to Shift-JIS
/// (code page 932), their widths counted in those bytes. A build that compiled them any other
/// way must not pass.
namespace purlin {

constexpr bool has_bytes(std::string_view text, std::initializer_list<unsigned char> bytes) {
  if (text.size() != bytes.size()) return false;
  std::size_t i = 0;
  for (unsigned char b : bytes)
    if (static_cast<unsigned char>(text[i++]) != b) return false;
  return true;
}

// 表 has 0x5C as its second byte; － is the full-width hyphen, ･ the half-width middle dot.
static_assert(has_bytes("表－･ﾊﾟ　", {0x95, 0x5C, 0x81, 0x7C, 0xA5, 0xCA, 0xDF, 0x81, 0x40}),
              "texts must be compiled with -fexec-charset=CP932");

/// True when `text` is exactly `columns` bytes: a full-width character counts two.
constexpr bool is_columns(std::string_view text, std::size_t columns) {
  return text.size() == columns;
}

}  // namespace purlin
