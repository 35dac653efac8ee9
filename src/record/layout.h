#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

/// Record layouts: literal text, skips, edited fields, record breaks and the no-advance mark that
/// leaves the last record open as a prompt. A layout is made once into the records it writes,
/// with its literal text and the blanks of its skips already in place, so that writing it is a
/// copy and the editing of its fields; the values of the fields are given at each write.
namespace purlin {

/// One element of a layout.
struct LayoutItem {
  enum class Kind : std::uint8_t {
    text, skip, real_field, integer_field, text_field, record_break, no_advance
  };
  Kind kind;
  std::uint8_t decimals = 0;
  std::uint16_t width = 0;  // field width, or the columns of a skip
  std::string_view text{};
};

constexpr LayoutItem text(std::string_view bytes) {
  return {.kind = LayoutItem::Kind::text, .text = bytes};
}
constexpr LayoutItem skip(std::uint16_t columns) {
  return {.kind = LayoutItem::Kind::skip, .width = columns};
}
constexpr LayoutItem real_field(std::uint16_t width, std::uint8_t decimals) {
  return {.kind = LayoutItem::Kind::real_field, .decimals = decimals, .width = width};
}
constexpr LayoutItem integer_field(std::uint16_t width) {
  return {.kind = LayoutItem::Kind::integer_field, .width = width};
}
constexpr LayoutItem text_field(std::uint16_t width) {
  return {.kind = LayoutItem::Kind::text_field, .width = width};
}
constexpr LayoutItem record_break() { return {.kind = LayoutItem::Kind::record_break}; }
constexpr LayoutItem no_advance() { return {.kind = LayoutItem::Kind::no_advance}; }

/// The value of one field of a layout; values are given in the order the fields stand.
struct FieldValue {
  constexpr FieldValue(float value) : real(value) {}
  constexpr FieldValue(std::int32_t value) : integer(value) {}
  constexpr FieldValue(std::int64_t value) : integer(value) {}
  constexpr FieldValue(std::string_view value) : text(value) {}
  constexpr FieldValue(const char* value) : text(value) {}
  float real = 0;
  std::int64_t integer = 0;
  std::string_view text{};
};

/// A field's place in its record.
struct FieldSlot {
  LayoutItem::Kind kind;
  std::uint8_t decimals;
  std::uint16_t width;
  std::uint16_t column;  // from the record's first byte, its carriage control
};

/// One record of a layout: its bytes in the image, and its fields.
struct RecordShape {
  std::uint16_t image_start = 0;
  std::uint16_t length = 0;
  std::uint8_t first_slot = 0;
  std::uint8_t slot_count = 0;
};

/// A layout made into its records. The skip rule holds: a skip puts blanks only before
/// something that follows it in the same record.
class RecordLayout {
 public:
  static constexpr std::size_t image_capacity = 256;
  static constexpr std::size_t slot_capacity = 16;
  static constexpr std::size_t record_count_capacity = 4;  // records in one layout

  constexpr RecordLayout(std::initializer_list<LayoutItem> items) {
    std::size_t pending_skip = 0;
    begin_record();
    for (const LayoutItem& item : items) {
      switch (item.kind) {
        case LayoutItem::Kind::skip: pending_skip += item.width; break;
        case LayoutItem::Kind::record_break:
          end_record();
          begin_record();
          pending_skip = 0;
          break;
        case LayoutItem::Kind::no_advance: prompt_ = true; break;
        case LayoutItem::Kind::text:
          put(' ', pending_skip);
          pending_skip = 0;
          for (char byte : item.text) put(byte, 1);
          break;
        default:
          put(' ', pending_skip);
          pending_skip = 0;
          add_slot(item);
      }
    }
    end_record();
  }

  constexpr std::size_t record_count() const { return record_count_; }
  constexpr const RecordShape& record(std::size_t i) const { return records_[i]; }
  constexpr const FieldSlot& slot(std::size_t i) const { return slots_[i]; }
  /// A record's bytes, carriage control first, its fields still blank.
  constexpr std::string_view image(const RecordShape& record) const {
    return {image_.data() + record.image_start, record.length};
  }
  /// The last record leaves its line open for an answer.
  constexpr bool is_prompt() const { return prompt_; }

 private:
  constexpr void begin_record() {
    if (record_count_ == record_count_capacity) too_large();
    records_[record_count_] = {static_cast<std::uint16_t>(image_length_), 0,
                               static_cast<std::uint8_t>(slot_count_), 0};
  }
  constexpr void end_record() {
    RecordShape& record = records_[record_count_++];
    record.length = static_cast<std::uint16_t>(image_length_ - record.image_start);
    record.slot_count = static_cast<std::uint8_t>(slot_count_ - record.first_slot);
  }
  constexpr void put(char byte, std::size_t count) {
    if (image_length_ + count > image_capacity) too_large();
    for (; count > 0; --count) image_[image_length_++] = byte;
  }
  constexpr void add_slot(const LayoutItem& field) {
    if (slot_count_ == slot_capacity) too_large();
    std::size_t column = image_length_ - records_[record_count_].image_start;
    slots_[slot_count_++] = {field.kind, field.decimals, field.width,
                             static_cast<std::uint16_t>(column)};
    put(' ', field.width);  // edited at each write
  }
  /// A layout beyond the capacities: an error in the program, found when it is compiled for
  /// every layout made at compile time.
  static void too_large() { std::abort(); }

  std::array<char, image_capacity> image_{};
  std::array<FieldSlot, slot_capacity> slots_{};
  std::array<RecordShape, record_count_capacity> records_{};
  std::size_t image_length_ = 0;
  std::size_t slot_count_ = 0;
  std::size_t record_count_ = 0;
  bool prompt_ = false;
};

}  // namespace purlin
