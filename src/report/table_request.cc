#include "report/table_request.h"

#include "codepage/cp932.h"

namespace purlin {

std::string name_in_utf8(const PurlinName& name) {
  std::string_view text = bytes_of(name);
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  return utf8_of_cp932(text);
}

std::string utf8_name_of(const TableRequest& table) {
  return table.utf8_name.empty() ? name_in_utf8(table.name) : table.utf8_name;
}

std::optional<PurlinName> heading_name(const std::string& typed, bool typed_in_utf8) {
  std::string sjis = typed;
  if (typed_in_utf8) {
    sjis.assign(2 * typed.size(), '\0');
    sjis.resize(Cp932Encoder().convert(typed, sjis.data()));
    if (sjis.find(geta_mark_cp932) != std::string::npos && typed.find(geta_mark_utf8) == std::string::npos)
      return std::nullopt;
  } else if (!is_shift_jis(typed)) {
    return std::nullopt;
  }
  if (sjis.size() > text_field_width) return std::nullopt;
  PurlinName name = read_text_field(sjis).value;
  if (std::string_view(name.data(), sjis.size()) != sjis) return std::nullopt;
  return name;
}

}  // namespace purlin
