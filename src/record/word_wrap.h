#pragma once

#include <string>
#include <string_view>

/// Text of one-byte characters wrapped at words to a width, for listings read at a terminal.
namespace purlin {

/// Each line of `text` longer than `width` columns broken at its blanks into lines of at most
/// `width`, never inside a word (a word longer than `width` stands alone on its line); the blank
/// a line is broken at goes. Lines that fit, and their line ends, stay as they are.
/// Example at 10: "one two three four\n" -> "one two\nthree four\n".
inline std::string wrapped_at_words(std::string_view text, std::size_t width) {
  std::string out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    while (line.size() > width) {
      std::size_t cut = line.rfind(' ', width);
      if (cut == std::string_view::npos || cut == 0) cut = line.find(' ', width);
      if (cut == std::string_view::npos) break;
      out.append(line.substr(0, cut)).push_back('\n');
      line.remove_prefix(cut + 1);
    }
    out.append(line);
    if (end != std::string_view::npos) out.push_back('\n');
  }
  return out;
}

}  // namespace purlin
