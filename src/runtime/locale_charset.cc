#include "runtime/locale_charset.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

namespace purlin {

namespace {

/// True when a locale name such as "ja_JP.UTF-8" or "en_US.utf8@euro" names UTF-8.
bool names_utf8(std::string_view locale_name) {
  std::size_t dot = locale_name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = locale_name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  std::string folded;
  for (char c : codeset)
    if (c != '-') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded == "utf8";
}

}  // namespace

bool locale_is_utf8() {
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    // glibc gives the character set its one name, however the locale's name spells it.
    return std::string_view(::nl_langinfo(CODESET)) == "UTF-8";
  }
  // The locale the user asked for is not installed here, but the terminal speaks what it names:
  // the variable that would have decided (LC_ALL, LC_CTYPE, LANG, the first one set) says.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return names_utf8(value);
  }
  return false;
}

}  // namespace purlin
