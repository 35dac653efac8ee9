#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>

/// UTF-8 in the tests, whose own literals are compiled to Shift-JIS.
namespace purlin::testing {

/// The bytes of a UTF-8 literal.
inline std::string u8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// The UTF-8 of Shift-JIS text whose every character code page 932 holds, by glibc's iconv.
inline std::string utf8_of(const std::string& sjis) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  std::string out(3 * sjis.size(), '\0');
  char* in = const_cast<char*>(sjis.data());
  char* to = out.data();
  std::size_t in_left = sjis.size(), out_left = out.size();
  std::size_t done = iconv(cd, &in, &in_left, &to, &out_left);
  iconv_close(cd);
  if (done == std::size_t(-1)) throw std::runtime_error("not code page 932: " + sjis);
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace purlin::testing
