#include "typesetting/pdf_typesetter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <string>

#include "codepage/cp932.h"
#include "support/files.h"
#include "support/font_libraries_shutdown.h"
#include "support/program_run.h"
#include "support/utf8_text.h"
#include "typesetting/japanese_fonts.h"
#include "typesetting/typeset_job.h"

namespace purlin {
namespace {

[[maybe_unused]] auto* const font_libraries_shutdown =
    ::testing::AddGlobalTestEnvironment(new testing::FontLibrariesShutdown);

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

TEST(TypesetPdf, GivesOneSheetToEachPageOfTheJob) {
  Outcome<std::string> typeset = typeset_pdf(
      print_on_line_printer("\x95\xea\r\n\f\b \r\r\nB\r\n\f"), letter_sheet, "H-300x150");
  ASSERT_TRUE(typeset) << typeset.reason();
  const std::string& pdf = *typeset;
  ASSERT_TRUE(pdf.starts_with("%PDF-"));
  EXPECT_EQ(testing::count_of(pdf, "/Type /Page") - testing::count_of(pdf, "/Type /Pages"), 2u);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
  EXPECT_NE(pdf.find("(H-300x150)"), std::string::npos);  // the document's title
}

/// An environment variable set, or removed, for as long as the object lives.
class SetFor {
 public:
  SetFor(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~SetFor() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  SetFor(const SetFor&) = delete;
  SetFor& operator=(const SetFor&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(TypesetJob, ThePaperSettingsFileGivesTheSheetAndWithoutOneItIsA4) {
  testing::TempDir dir;
  dir.write_file("papersize", "letter\n");
  SetFor no_papersize("PAPERSIZE", nullptr);
  const struct {
    std::string file;
    const char* media_box;
  } cases[] = {
      {dir.file("papersize"), "/MediaBox [ 0 0 612 792 ]"},
      {dir.file("none"), "/MediaBox [ 0 0 595.2756 841.8898 ]"},  // no setting at all, and no warning
  };
  for (const auto& c : cases) {
    SetFor paperconf("PAPERCONF", c.file.c_str());
    std::string warning;
    Outcome<std::string> pdf = typeset_job("1\r\n", "", "", warning);
    ASSERT_TRUE(pdf) << pdf.reason();
    EXPECT_NE((*pdf).find(c.media_box), std::string::npos) << c.file;
    EXPECT_EQ(warning, "") << c.file;
  }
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

#ifdef PURLIN_PDFTOTEXT
using purlin::testing::contents_of;
using purlin::testing::output_of;
using purlin::testing::ProgramResult;
using purlin::testing::run_program;
using purlin::testing::TempDir;
using purlin::testing::u8;

/// The file of the installed font fontconfig gives for `family`.
std::string file_of_family(const char* family) {
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result;
  FcPattern* found = FcFontMatch(nullptr, wanted, &result);
  FcChar8* file = nullptr;
  std::string path;
  if (found != nullptr && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch)
    path = reinterpret_cast<const char*>(file);
  if (found != nullptr) FcPatternDestroy(found);
  FcPatternDestroy(wanted);
  return path;
}

/// The folder that holds the file itself, where no other font is.
std::string folder_of(const std::string& file) {
  return std::filesystem::canonical(file).parent_path().string();
}

/// A fontconfig rule applied as fonts are read: `charset` of the fonts whose family holds
/// `family` is made `edit`.
std::string when_read(const std::string& family, const std::string& edit) {
  return "<match target=\"scan\"><test name=\"family\" compare=\"contains\"><string>" + family +
         "</string></test>" + edit + "</match>";
}
std::string without(int code_point) {
  return "<edit name=\"charset\" mode=\"assign\"><minus><name>charset</name><charset><int>" +
         std::to_string(code_point) + "</int></charset></minus></edit>";
}

/// A table named "Xア∑Y" typeset as a PDF file with only the fonts of `folders`, read under
/// `rules`, and fontconfig's cache in `dir`.
/// `arguments` run with only the fonts of `folders`, edited by `rules`; by default, a table
/// named Xア∑Y typeset into t.pdf.
ProgramResult typeset_with_fonts(const TempDir& dir, const std::vector<std::string>& folders,
                                 const std::string& rules = "", std::vector<std::string> arguments = {}) {
  std::string config = "<fontconfig>";
  for (const std::string& folder : folders) config += "<dir>" + folder + "</dir>";
  config += "<cachedir>" + dir.file("font-cache") + "</cachedir>" + rules + "</fontconfig>\n";
  dir.write_file("fonts.conf", config);
  if (arguments.empty())
    arguments = {"table", "--slope", "25", "--ix", "100", "--zx", "20", "--name", u8(u8"Xア∑Y"), "-o", dir.file("t.pdf")};
  return run_program({.environment = {{"FONTCONFIG_FILE", dir.file("fonts.conf")}},
                      .locale = "C.UTF-8",
                      .arguments = std::move(arguments)});
}

TEST(TypesetFonts, EachCharacterIsSetInAFontThatHasItElseAsTheGetaMark) {
  const std::string japanese = folder_of(file_of_family("IPAGothic"));
  const std::string latin = folder_of(file_of_family("DejaVu Sans"));
  ASSERT_FALSE(japanese.empty()) << "install fonts-ipafont-gothic";
  ASSERT_FALSE(latin.empty()) << "install fonts-dejavu-core";
  const struct {
    const char* what;
    std::vector<std::string> folders;
    std::string rules;
    std::string name;                  // as the PDF's text gives it, without its blanks
    std::vector<std::string> fonts;    // some the PDF embeds
  } cases[] = {
      {"no font has the sum sign", {japanese}, "", u8(u8"Xア〓Y"), {"+IPAGothic"}},
      // ア, then ∑, each in a fallback font: the second is not looked for in the first.
      {"the main font lacks a kana", {japanese, latin}, when_read("IPAGothic", without(0x30A2)),
       u8(u8"Xア∑Y"), {"+IPAGothic", "+IPAPGothic", "+DejaVu"}},
      {"the main font does not say what it holds", {japanese},
       when_read("IPAGothic", "<edit name=\"charset\" mode=\"delete_all\"/>"), u8(u8"Xア〓Y"), {"+IPAPGothic"}},
      // Neither ∑ nor the geta mark: the cells stay blank, and the rest is set.
      {"no font has the geta mark either", {japanese}, when_read("IPA", without(0x3013)), u8(u8"XアY"),
       {"+IPAGothic"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ProgramResult result = typeset_with_fonts(dir, c.folders, c.rules);
    EXPECT_EQ(result.err, "") << c.what;
    EXPECT_EQ(result.exit_status, 0) << c.what;
    std::string text = output_of(std::string(PURLIN_PDFTOTEXT) + " " + dir.file("t.pdf") + " -");
    std::erase(text, ' ');  // a proportional font's text is given spaced out
    EXPECT_NE(text.find(u8(u8"はりの種類：") + c.name + "\n"), std::string::npos) << c.what << ": " << text;
    const std::string pdf = contents_of(dir.file("t.pdf"));
    for (const std::string& font : c.fonts) EXPECT_NE(pdf.find(font), std::string::npos) << c.what << ": " << font;
    // The chart's title letters the name the same way.
    ProgramResult chart = typeset_with_fonts(dir, c.folders, c.rules,
                                             {"chart", "--slope", "25", "--ix", "100", "--zx", "20", "--name",
                                              u8(u8"Xア∑Y"), "-o", dir.file("c.pdf")});
    EXPECT_EQ(chart.err, "") << c.what;
    std::string title = output_of(std::string(PURLIN_PDFTOTEXT) + " " + dir.file("c.pdf") + " -");
    title = title.substr(0, title.find('\n') + 1);
    std::erase(title, ' ');
    EXPECT_TRUE(title.ends_with(u8(u8"：") + c.name + "\n")) << c.what << ": " << title;
  }
}

TEST(TypesetFonts, AFontWhoseFileBrokeSinceFontconfigReadItIsSaidAndNothingIsWritten) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("fonts"));
  std::filesystem::copy_file(file_of_family("IPAGothic"), dir.file("fonts/ipag.ttf"));
  ASSERT_EQ(typeset_with_fonts(dir, {dir.file("fonts")}).exit_status, 0);  // read, and its cache written
  std::filesystem::remove(dir.file("t.pdf"));
  {
    // Overwritten in place: its folder, and so fontconfig's cache of it, seem unchanged.
    FILE* font = std::fopen(dir.file("fonts/ipag.ttf").c_str(), "r+b");
    ASSERT_NE(font, nullptr);
    std::fputs("no font any more", font);
    std::fclose(font);
  }
  const std::string chart = "purlin: the chart could not be drawn: a font fontconfig lists cannot be read\n";
  const struct {
    std::string file;
    std::vector<std::string> arguments;  // none: the table
    std::string said;
  } cases[] = {
      {"t.pdf", {}, "purlin: the table could not be made: the page could not be typeset: a font fontconfig "
                    "lists cannot be read\n"},
      // Without its glyphs cairo draws nothing at all: no blank chart stands for the chart.
      {"c.png", {"chart", "--slope", "25", "--ix", "100", "--zx", "20", "-o", dir.file("c.png")}, chart},
      {"c.svg", {"chart", "--slope", "25", "--ix", "100", "--zx", "20", "-o", dir.file("c.svg")}, chart},
      {"c.pdf", {"chart", "--slope", "25", "--ix", "100", "--zx", "20", "-o", dir.file("c.pdf")}, chart},
  };
  for (const auto& c : cases) {
    ProgramResult result = typeset_with_fonts(dir, {dir.file("fonts")}, "", c.arguments);
    EXPECT_EQ(result.err, c.said) << c.file;
    EXPECT_EQ(result.exit_status, 1) << c.file;
    EXPECT_FALSE(std::filesystem::exists(dir.file(c.file))) << c.file;  // no blank page in its place
  }
}
#endif

}  // namespace
}  // namespace purlin
