#include "record/records_as_text.h"

#include "codepage/cp932.h"
#include "record/carriage_control.h"

namespace purlin {
namespace {

/// The page start a record of new page writes after its line end: FF, then BS blank CR, which
/// bring a line printer's carriage back to the first column.
constexpr std::string_view page_start = "\f\b \r";

/// `text` without the form feed of a last page that holds only empty lines.
void drop_empty_last_page(std::string& text) {
  const std::size_t feed = text.rfind(form_feed);
  if (feed != std::string::npos && text.find_first_not_of(line_feed, feed + 1) == std::string::npos)
    text.erase(feed);
}

}  // namespace

std::string records_as_text(std::string_view records, TextEncoding encoding) {
  std::string text;
  text.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const char byte = records[i];
    if (records.substr(i).starts_with(page_start)) {
      text += form_feed;
      i += page_start.size() - 1;
    } else if (byte == carriage_return) {
      if (i + 1 < records.size() && records[i + 1] == line_feed) {
        text += line_feed;
        ++i;
      }
    } else if (byte != backspace) {
      text += byte;
    }
  }
  drop_empty_last_page(text);
  return encoding == TextEncoding::utf8 ? utf8_of_cp932(text) : text;
}

}  // namespace purlin
