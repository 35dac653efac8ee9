#pragma once

#include <string>
#include <string_view>

/// Text from outside (a value typed, a path, a server's name) as a message may show it: its
/// control characters escaped, so that none reaches a terminal raw.
namespace purlin {

/// `text` with each control byte (below 0x20, and 0x7F) written as an escape: \n, \r, \t, \e,
/// else \xNN; every other byte as it stands. Examples: "a\x1b[2Jb" -> "a\e[2Jb", "C\x7f" ->
/// "C\x7f" (four characters), "母屋" -> "母屋".
std::string printable(std::string_view text);

/// A path as a shell reads it back: as it stands when it holds only letters, digits and
/// "/._-+,:@%=~", else within single quotes (a quote in it as '\''), its control characters
/// escaped as printable() escapes them. Examples: "/home/a/x.pdf" -> /home/a/x.pdf,
/// "/home/a b/x.pdf" -> '/home/a b/x.pdf'.
std::string shell_quoted(std::string_view path);

}  // namespace purlin
