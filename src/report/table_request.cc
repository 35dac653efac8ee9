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

}  // namespace purlin
