#pragma once

#include <string>

/// The character set of the user's locale, which decides what a terminal is spoken to in and
/// what the commands' text is written in.
namespace purlin {

/// The character sets a locale may have, as far as the program's Japanese is concerned.
enum class LocaleCharset { utf8, shift_jis, other };

/// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG).
LocaleCharset locale_charset();

/// The name of the locale's character set as the system gives it ("UTF-8", "ANSI_X3.4-1968"), or
/// the locale's own name when it is not installed.
std::string locale_charset_name();

/// True when the user's locale has UTF-8 as its character set.
bool locale_is_utf8();

}  // namespace purlin
