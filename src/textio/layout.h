#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// The elements of a record layout: literal text, skips, edited fields, record breaks and the
/// no-advance mark that leaves the last record open as a prompt.
namespace purlin {

struct LayoutItem {
  enum class Kind { text, skip, real_field, integer_field, text_field, record_break, no_advance };
  Kind kind;
  std::string_view text{};
  std::size_t width = 0;  // field width, or the columns of a skip
  std::size_t decimals = 0;
  float real = 0;
  std::int32_t integer = 0;
};

constexpr LayoutItem text(std::string_view bytes) { return {LayoutItem::Kind::text, bytes}; }
constexpr LayoutItem skip(std::size_t columns) { return {LayoutItem::Kind::skip, {}, columns}; }
constexpr LayoutItem real_field(float value, std::size_t width, std::size_t decimals) {
  return {LayoutItem::Kind::real_field, {}, width, decimals, value};
}
constexpr LayoutItem integer_field(std::int32_t value, std::size_t width) {
  return {LayoutItem::Kind::integer_field, {}, width, 0, 0, value};
}
constexpr LayoutItem text_field(std::string_view value, std::size_t width) {
  return {LayoutItem::Kind::text_field, value, width};
}
constexpr LayoutItem record_break() { return {LayoutItem::Kind::record_break}; }
constexpr LayoutItem no_advance() { return {LayoutItem::Kind::no_advance}; }

}  // namespace purlin
