#include "typesetting/pdf_typesetter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "codepage/cp932.h"
#include "typesetting/japanese_fonts.h"

namespace purlin {
namespace {

/// fontconfig and cairo keep caches for the life of the process; they are given back at the
/// end of the tests, so that a leak checker sees only what the program itself has lost.
class FontLibrariesShutdown : public ::testing::Environment {
 public:
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};
[[maybe_unused]] auto* const font_libraries_shutdown =
    ::testing::AddGlobalTestEnvironment(new FontLibrariesShutdown);

/// A job of `lines` lines of 78 digits, like the tallest page of a table.
std::vector<PrintedPage> page_of(int lines, int columns = 78) {
  std::string job;
  for (int i = 0; i < lines; ++i) job += std::string(columns, '8') + "\r\n";
  return print_on_line_printer(job);
}

struct Margins {
  double left, right, top, bottom;
};

/// The block of type set for one sheet, centred on `sheet`, as a printer fitting it would.
Margins margins_on(const PageLayout& layout, Sheet sheet) {
  double width = layout.columns * layout.cell_width, height = layout.lines * layout.line_pitch;
  double left = (sheet.width - width) / 2, top = (sheet.height - height) / 2;
  return {left, sheet.width - width - left, top, sheet.height - height - top};
}

TEST(PageLayout, EveryPageFitsA4AndLetterWithTwelveMillimetresToSpare) {
  for (int lines : {10, 44, 63, 100}) {
    PageLayout layout = lay_out(page_of(lines), a4_sheet);
    EXPECT_EQ(layout.columns, 80);
    EXPECT_EQ(layout.lines, lines);
    for (Sheet sheet : {a4_sheet, letter_sheet}) {
      Margins m = margins_on(layout, sheet);
      for (double margin : {m.left, m.right, m.top, m.bottom})
        EXPECT_GE(margin, least_margin - 1e-9) << lines;
    }
    // As large as that allows: the block fills the room across or the room down.
    double across = 80 * layout.cell_width, down = lines * layout.line_pitch;
    EXPECT_TRUE(std::abs(across - (a4_sheet.width - 2 * least_margin)) < 1e-6 ||
                std::abs(down - (letter_sheet.height - 2 * least_margin)) < 1e-6)
        << lines;
    EXPECT_DOUBLE_EQ(layout.cell_width * 2, layout.font_size);
  }
}

TEST(PageLayout, AWiderLineWidensTheBlock) {
  PageLayout layout = lay_out(page_of(3, 132), letter_sheet);
  EXPECT_EQ(layout.columns, 132);
  EXPECT_NEAR(132 * layout.cell_width, a4_sheet.width - 2 * least_margin, 1e-6);
}

std::size_t occurrences(const std::string& text, const std::string& needle) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find(needle, at)) != std::string::npos; at += needle.size())
    ++count;
  return count;
}

TEST(TypesetPdf, GivesOneSheetToEachPageOfTheJob) {
  Outcome<std::string> typeset = typeset_pdf(
      print_on_line_printer("\x95\xea\r\n\f\b \r\r\nB\r\n\f"), letter_sheet, "H-300x150");
  ASSERT_TRUE(typeset) << typeset.reason();
  const std::string& pdf = *typeset;
  ASSERT_TRUE(pdf.starts_with("%PDF-"));
  EXPECT_EQ(occurrences(pdf, "/Type /Page") - occurrences(pdf, "/Type /Pages"), 2u);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
  EXPECT_NE(pdf.find("(H-300x150)"), std::string::npos);  // the document's title
}

TEST(JapaneseFonts, EveryCharacterOfTheCodePageHasAGlyph) {
  JapaneseFonts fonts;
  ASSERT_TRUE(fonts.usable()) << "install fonts-ipafont-gothic";
  EXPECT_TRUE(fonts.family() == "IPAGothic" || fonts.family() == "Noto Sans Mono CJK JP");
  Cp932Decoder decoder;
  std::vector<std::string> without_glyph;
  auto check = [&](const std::string& sjis) {
    DecodedCharacter c = decoder.next(sjis);
    if (c.length != sjis.size()) return;
    char32_t code = code_point_of(c.utf8);
    if (code <= 0x20 || code == 0x7F) return;
    if (fonts.face_for(code) == nullptr) without_glyph.emplace_back(c.utf8);
  };
  for (int byte = 0x21; byte <= 0xFF; ++byte) check(std::string(1, char(byte)));
  for (int lead = 0x81; lead <= 0xFC; ++lead)
    for (int trail = 0x40; trail <= 0xFC; ++trail)
      if (is_lead_byte(static_cast<unsigned char>(lead)) && trail != 0x7F)
        check({char(lead), char(trail)});
  EXPECT_EQ(without_glyph, std::vector<std::string>{});
}

}  // namespace
}  // namespace purlin
