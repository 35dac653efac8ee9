#include "runtime/locale_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace purlin {
namespace {

/// LC_ALL set to `name` for the life of the object, and the locale as it was after it.
class LocaleNamed {
 public:
  explicit LocaleNamed(const char* name) {
    if (const char* before = std::getenv("LC_ALL")) before_ = before;
    ::setenv("LC_ALL", name, 1);
  }
  ~LocaleNamed() {
    if (before_.empty()) ::unsetenv("LC_ALL");
    else ::setenv("LC_ALL", before_.c_str(), 1);
    std::setlocale(LC_CTYPE, "C");
  }
  LocaleNamed(const LocaleNamed&) = delete;
  LocaleNamed& operator=(const LocaleNamed&) = delete;

 private:
  std::string before_;
};

TEST(LocaleCharset, IsWhatTheLocaleNamesThoughItIsNotInstalled) {
  // None of these is installed here: the terminal speaks what the name says all the same.
  const struct {
    const char* locale;
    LocaleCharset charset;
  } cases[] = {
      {"ja_JP.SJIS", LocaleCharset::shift_jis},       {"ja_JP.Shift_JIS", LocaleCharset::shift_jis},
      {"ja_JP.cp932", LocaleCharset::shift_jis},      {"ja_JP.Windows-31J", LocaleCharset::shift_jis},
      {"xx_YY.UTF-8@euro", LocaleCharset::utf8},       {"xx_YY.eucJP", LocaleCharset::other},
      {"xx_YY", LocaleCharset::other},
  };
  for (const auto& c : cases) {
    LocaleNamed named(c.locale);
    ASSERT_EQ(std::setlocale(LC_CTYPE, ""), nullptr) << c.locale << " is installed";
    EXPECT_EQ(locale_charset(), c.charset) << c.locale;
    EXPECT_EQ(locale_charset_name(), c.locale) << c.locale;
  }
}

TEST(LocaleCharset, IsTheInstalledLocalesOwnName) {
  LocaleNamed named("C.UTF-8");
  EXPECT_EQ(locale_charset(), LocaleCharset::utf8);
  EXPECT_EQ(locale_charset_name(), "UTF-8");
  EXPECT_TRUE(locale_is_utf8());
}

}  // namespace
}  // namespace purlin
