// The real field reader on arbitrary answer lines.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "record/field_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  purlin::FieldResult<float> result = purlin::read_real_field(line);
  // Checked for failed reads too; the line may be shorter than the field, so a 3-byte line allows
  // at most 3 bytes consumed.
  if (result.consumed > purlin::real_field_width || result.consumed > size) std::abort();
  // A number too large for a float must not pass as a successful read holding infinity.
  if (result.ok() && !std::isfinite(result.value)) std::abort();
  return 0;
}
