// The choice field reader on arbitrary answer lines.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "record/field_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  purlin::FieldResult<std::int32_t> result = purlin::read_choice_field(line);
  if (result.consumed > purlin::choice_field_width || result.consumed > size) std::abort();
  // Two columns hold at most a sign and one digit, or two digits.
  if (result.ok() && (result.value < -35 || result.value > 99)) std::abort();
  return 0;
}
