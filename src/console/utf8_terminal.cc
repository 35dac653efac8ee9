#include "console/utf8_terminal.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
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

}  // namespace

LocaleCharset locale_charset() {
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    // glibc gives the character set its one name, however the locale's name spells it.
    return charset_named(::nl_langinfo(CODESET));
  }
  // The locale the user asked for is not installed here, but the terminal speaks what it names:
  // the variable that would have decided (LC_ALL, LC_CTYPE, LANG, the first one set) says.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return charset_of_locale_name(value);
  }
  return LocaleCharset::other;
}

std::string locale_charset_name() {
  if (std::setlocale(LC_CTYPE, "") != nullptr) return ::nl_langinfo(CODESET);
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

bool locale_is_utf8() { return locale_charset() == LocaleCharset::utf8; }

Utf8TerminalOutput::Utf8TerminalOutput(int fd) : terminal_(fd) {}

WriteOutcome Utf8TerminalOutput::write(std::string_view bytes) {
  WriteOutcome outcome = WriteOutcome::written;
  while (!bytes.empty() && outcome == WriteOutcome::written) {
    std::size_t take = 0;  // whole characters only: a double-byte one is never parted
    while (take < bytes.size() && take < chunk) take += character_length(bytes.substr(take));
    outcome = terminal_.write({utf8_.data(), decoder_.convert(bytes.substr(0, take), utf8_.data())});
    bytes.remove_prefix(take);
  }
  return outcome;
}

ReadResult Utf8TerminalInput::read(char* buffer, std::size_t capacity) {
  if (converted_start_ == converted_length_) {
    long n = read_once(fd_, typed_.data(), typed_.size(), watched_output_);
    if (n <= 0) return keyboard_result_of(n, fd_);
    std::string_view typed(typed_.data(), static_cast<std::size_t>(n));
    typed_line_complete_ = typed.back() == '\n';
    converted_start_ = 0;
    converted_length_ = encoder_.convert(typed, converted_.data());
  }
  std::size_t n = std::min(capacity, converted_length_ - converted_start_);
  std::memcpy(buffer, converted_.data() + converted_start_, n);
  converted_start_ += n;
  ReadResult line = typed_line(buffer, n, capacity);
  if (line.kind == ReadResult::Kind::too_long) discard_rest_of_line();
  return line;
}

void Utf8TerminalInput::discard_rest_of_line() {
  converted_start_ = converted_length_ = 0;
  if (!typed_line_complete_) purlin::discard_rest_of_line(fd_);
  typed_line_complete_ = true;
}

}  // namespace purlin
