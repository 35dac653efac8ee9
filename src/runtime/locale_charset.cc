#include "runtime/locale_charset.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

namespace purlin {

namespace {

/// A character set's name folded: lower case, without '-' and '_' ("UTF-8" -> "utf8").
std::string folded_name(std::string_view codeset) {
  std::string folded;
  for (char c : codeset)
    if (c != '-' && c != '_') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

/// The character set a codeset's name names: "UTF-8", "SHIFT_JIS", "sjis", "cp932" ...
LocaleCharset charset_named(std::string_view codeset) {
  const std::string folded = folded_name(codeset);
  if (folded == "utf8") return LocaleCharset::utf8;
  if (folded == "shiftjis" || folded == "sjis" || folded == "cp932" || folded == "windows31j")
    return LocaleCharset::shift_jis;
  return LocaleCharset::other;
}

/// The character set a locale's name such as "ja_JP.UTF-8" or "en_US.utf8@euro" names.
LocaleCharset charset_of_locale_name(std::string_view locale_name) {
  std::size_t dot = locale_name.find('.');
  if (dot == std::string_view::npos) return LocaleCharset::other;
  std::string_view codeset = locale_name.substr(dot + 1);
  return charset_named(codeset.substr(0, codeset.find('@')));
}

/// The variable that decides the locale (LC_ALL, LC_CTYPE, LANG, the first one set); null when
/// none is.
const char* deciding_variable() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

}  // namespace

LocaleCharset locale_charset() {
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    // glibc gives the character set its one name, however the locale's name spells it.
    return charset_named(::nl_langinfo(CODESET));
  }
  // The locale the user asked for is not installed here, but the terminal speaks what it names.
  const char* value = deciding_variable();
  return value != nullptr ? charset_of_locale_name(value) : LocaleCharset::other;
}

std::string locale_charset_name() {
  if (std::setlocale(LC_CTYPE, "") != nullptr) return ::nl_langinfo(CODESET);
  const char* value = deciding_variable();
  return value != nullptr ? value : "C";
}

bool locale_is_utf8() { return locale_charset() == LocaleCharset::utf8; }

}  // namespace purlin
