#pragma once

/// The character set of the user's locale, which decides what a terminal is spoken to in.
namespace purlin {

/// True when the user's locale (LC_ALL, LC_CTYPE, LANG) has UTF-8 as its character set.
bool locale_is_utf8();

}  // namespace purlin
