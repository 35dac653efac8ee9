#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

/// A failure report being composed, in room of its own: a report is written when memory or the
/// heap may be what failed, so it never allocates. Text past the room is cut.
namespace purlin {

class ReportText {
 public:
  ReportText& add(std::string_view text) {
    std::size_t n = std::min(text.size(), buffer_.size() - length_);
    std::copy_n(text.data(), n, buffer_.data() + length_);
    length_ += n;
    return *this;
  }
  ReportText& add(char c) { return add(std::string_view(&c, 1)); }
  std::string_view text() const { return {buffer_.data(), length_}; }

 private:
  std::array<char, 256> buffer_{};
  std::size_t length_ = 0;
};

}  // namespace purlin
