#pragma once

#include <string>
#include <string_view>

/// Text from outside (a value typed, a path, a server's name) as a message may show it: its
/// control characters escaped, so that none reaches a terminal raw.
namespace purlin {

/// `text` with each control character escaped: \n, \r, \t, \e, else \xNN for each of its
/// bytes: C0 (below 0x20), DEL (0x7F) and C1 (U+0080-U+009F). The text is read in the locale's
/// character set, so that its characters stay whole: at a UTF-8 locale a C1 control is the two
/// bytes \xc2\x80-\xc2\x9f, and a stray byte 0x80-0x9F is escaped too; at any other, which
/// speaks Shift-JIS, a double-byte character is kept whole (its bytes may be 0x81-0x9F), and a
/// byte 0x80-0x9F standing alone is escaped. Examples: "a\x1b[2Jb" -> "a\e[2Jb", "C\x7f" ->
/// "C\x7f" (four characters), "\xc2\x9b" -> "\xc2\x9b" (eight) at UTF-8, "母屋" -> "母屋".
std::string printable(std::string_view text);

/// A path as a shell reads it back: as it stands when it holds only letters, digits and
/// "/._-+,:@%=~", else within single quotes (a quote in it as '\''), its control characters
/// escaped as printable() escapes them. Examples: "/home/a/x.pdf" -> /home/a/x.pdf,
/// "/home/a b/x.pdf" -> '/home/a b/x.pdf'.
std::string shell_quoted(std::string_view path);

}  // namespace purlin
