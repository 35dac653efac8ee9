// The text field reader on arbitrary answer lines: the first 30 bytes as typed, blank padded,
// with control bytes and a full-width character cut by the 30th column turned into blanks.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "codepage/cp932.h"
#include "record/field_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  purlin::PurlinName name = purlin::read_text_field(line).value;
  std::string_view text(name.data(), name.size());
  std::size_t kept = size < name.size() ? size : name.size();
  // Each byte is the typed one or a blank; past the typed bytes, only blanks.
  for (std::size_t i = 0; i < kept; ++i)
    if (text[i] != line[i] && text[i] != ' ') std::abort();
  if (text.find_first_not_of(' ', kept) != std::string_view::npos) std::abort();
  // No control byte, and the last character is never the first half of one.
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) std::abort();
    std::size_t length = purlin::character_length(text.substr(i));
    if (length == 1 && purlin::is_lead_byte(byte) && i + 1 == text.size()) std::abort();
    i += length;
  }
  return 0;
}
