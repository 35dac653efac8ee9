// The text field reader on arbitrary answer lines: the first 30 bytes as typed, blank padded.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "textio/field_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  purlin::PurlinName name = purlin::read_text_field(line).value;
  std::string_view text(name.data(), name.size());
  std::size_t kept = size < name.size() ? size : name.size();
  if (text.substr(0, kept) != line.substr(0, kept)) std::abort();
  if (text.find_first_not_of(' ', kept) != std::string_view::npos) std::abort();
  return 0;
}
