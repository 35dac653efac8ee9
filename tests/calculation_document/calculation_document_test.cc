/*
 * Typesets sample calculation documents to PDF and reads them back through the poppler tools,
 * comparing the text, page numbers and word positions with what went in. A sample building
 * supplies the data; many tests change some of its parts, typeset it, write the bytes to a scratch
 * file and query that file page by page. Those tests are compiled when the paths of pdftotext,
 * pdfinfo and pdffonts are all defined. The others need no such tool: they check the edge length,
 * measure the ink of figures drawn straight onto cairo, and typeset in child processes whose
 * fontconfig sees chosen fonts.
 */
#include "calculation_document/calculation_document.h"
#include "calculation_document/document_figures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <regex>
#include <sstream>
#include <string>

#include "support/files.h"
#include "support/program_run.h"
#include "support/utf8_text.h"

namespace purlin {
namespace {

/// fontconfig and cairo keep caches for the life of the process; they are given back at the
/// end of the tests, so that a leak checker sees only what the document itself has lost.
class FontLibrariesShutdown : public ::testing::Environment {
 public:
  void TearDown() override {
    // cairo goes first: its font caches can still hold fontconfig patterns, which have to be given
    // up before FcFini tears the library down.
    cairo_debug_reset_static_data();
    FcFini();
  }
};
// The variable exists for its initialiser, which registers the environment before main runs the
// tests. GoogleTest takes ownership of the object, so nothing here deletes it.
[[maybe_unused]] auto* const font_libraries_shutdown =
    ::testing::AddGlobalTestEnvironment(new FontLibrariesShutdown);

/// A name of this test process's own in the temporary folder: ctest runs the tests at once.
std::string scratch(const std::string& name) {
  return ::testing::TempDir() + "/" + std::to_string(::getpid()) + "-" + name;
}

using testing::u8;

// The result is the smallest of a, b, 2h and 30. For 48 x 60 and H 10 that is 2 x 10 = 20, and
// swapping the sides changes nothing; H 20 gives 40, cut to 30; a side of 12 is below 2 x 10 and
// wins; 100 x 200 with H 8 gives 16.
TEST(EdgeReference, IsTheShorterSideOrTwiceTheHeightAtMost30Metres) {
  const struct {
    double a, b, h, expected;
  } cases[] = {{48, 60, 10, 20}, {60, 48, 10, 20}, {48, 60, 20, 30}, {12, 30, 10, 12}, {100, 200, 8, 16}};
  for (const auto& c : cases) EXPECT_EQ(edge_reference_m(c.a, c.b, c.h), c.expected) << c.a << "x" << c.b << " H " << c.h;
}

// The second column alternates between "1.5" and "12.25", so that its numbers differ in width on
// both sides of the decimal point. StandsNumbersOnTheirDecimalPoints measures exactly these two
// texts, so changing them breaks that test.
DocumentTable cases_table(int rows) {
  DocumentTable t;
  t.columns = {{u8(u8"荷重ケース"), 28, ColumnAlign::left},
               {u8(u8"Mx (kN·m)"), 22, ColumnAlign::decimal},
               {u8(u8"σx (N/mm²)"), 22, ColumnAlign::decimal},
               {u8(u8"検定比"), 18, ColumnAlign::decimal},
               {u8(u8"判定"), 14, ColumnAlign::centre}};
  for (int i = 0; i < rows; ++i)
    t.rows.push_back({"G+W- " + std::to_string(i + 1), i % 2 ? "12.25" : "1.5", "-3", "0.985", "OK"});
  // One flag a row. The second row is marked when there is one; the test on the count keeps a
  // table of one row or none from being indexed past its end.
  t.marked.assign(static_cast<std::size_t>(rows), false);
  if (rows > 1) t.marked[1] = true;
  return t;
}

/// A building's document in the shape its command makes one: the conditions, the summary, and
/// a part a purlin, the second long enough to go on over a second page.
CalculationDocument warehouse() {
  // Tests depend on the order and number of these parts. With the cover as page 1, the conditions
  // fall on page 2, the summary on 3, P1 on 4 and P2 on 5 and 6; LeavesAFigureOfNoSizeBlank also
  // reaches P1 as parts[2].
  CalculationDocument d;
  d.project = u8(u8"倉庫新築工事");
  d.site = u8(u8"新潟県長岡市");
  d.designer = u8(u8"山田太郎");
  d.date = "2026-12-21";
  d.note = u8(u8"母屋の検討。");
  d.program = "purlin 4.30";
  d.parts.push_back({u8(u8"設計条件"), "", "", {DocumentHeading{u8(u8"風荷重")},
                     DocumentText{{u8(u8"q̄ = 0.6·Er²·V0² = 437.2 N/m²（屋根ふき材の告示）")}}}});
  d.parts.push_back({u8(u8"一覧"), "", "", {cases_table(3)}});
  // The numbers here come back as labels that DrawsTheFiguresLabels searches for: 150, 50, 20 and
  // 2.3 as H, A, C and t. The beam's labels are given as finished text, while the plan's "min(48,
  // 2H = 20)" is made from its sizes.
  const DocumentFigure section{SectionFigure{150, 50, 20, 2.3, 15.9}, u8(u8"断面")};
  const DocumentFigure beam{BeamFigure{4.5, 1, -1.2, "G+W-", "qn = -1.20 kN/m", "qt = 0.04 kN/m",
                                       u8(u8"Mx = 3.04 kN·m"), "L = 4.50 m"},
                            u8(u8"荷重と曲げモーメント")};
  const DocumentFigure plan{PlanFigure{48, 60, 10, "edge"}, u8(u8"屋根伏図")};
  d.parts.push_back({"P1", "P1", "C-150x50x20x2.3", {section, beam, plan}});
  // Eighty rows are more than one page holds, which is what gives P2 its continuation page.
  DocumentPart p2{"P2", "P2", "C-100x50x20x2.3", {DocumentHeading{u8(u8"応力度の検定")}, cases_table(80)}};
  d.parts.push_back(p2);
  return d;
}

#if defined(PURLIN_PDFTOTEXT) && defined(PURLIN_PDFINFO) && defined(PURLIN_PDFFONTS)

// Typesets the unchanged sample building afresh for each test and leaves the PDF at path_, where
// the helpers run the tools on it. The assertion in SetUp is fatal, so when typesetting fails the
// test body is skipped instead of reading a file that was not written.
class TypesetDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    Outcome<std::string> pdf = typeset_calculation_document(warehouse());
    ASSERT_TRUE(pdf) << pdf.reason();
    testing::write_contents(path_, *pdf);
  }
  // The same number for -f and -l limits pdftotext to one page, counted from 1, and the final "-"
  // sends the text to standard output. Passing "-bbox" instead of "-layout" gives each word with
  // its coordinates in points.
  std::string page_text(int page, const char* options = "-layout") const {
    return testing::output_of(std::string(PURLIN_PDFTOTEXT) + " " + options + " -f " + std::to_string(page) +
                              " -l " + std::to_string(page) + " " + path_ + " -");
  }
  std::string info() const { return testing::output_of(std::string(PURLIN_PDFINFO) + " " + path_); }

  std::string path_ = scratch("calculation_document_test.pdf");
};

TEST_F(TypesetDocument, IsA4PortraitWithItsMetadata) {
  const std::string text = info();
  // A4 is 210 by 297 mm; at 72 points to 25.4 mm that is 595.276 by 841.89. The runs of blanks in
  // these strings are pdfinfo's own column padding and must match exactly.
  EXPECT_NE(text.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos) << text;
  // The title is the project's name followed by the document's fixed heading. The line end in the
  // searched text makes sure that nothing follows it.
  EXPECT_NE(text.find(u8(u8"Title:           倉庫新築工事 母屋の構造計算書\n")), std::string::npos) << text;
  EXPECT_NE(text.find(u8(u8"Author:          山田太郎\n")), std::string::npos) << text;
  EXPECT_NE(text.find("Creator:         purlin 4.30\n"), std::string::npos) << text;
  // The cover, the conditions, the summary, P1 with its figures, and P2's table over two pages.
  EXPECT_NE(text.find("Pages:           6\n"), std::string::npos) << text;
}

TEST_F(TypesetDocument, EmbedsTheProportionalJapaneseFont) {
  const std::string fonts = testing::output_of(std::string(PURLIN_PDFFONTS) + " " + path_);
  // The last two columns matched are pdffonts' "emb" and "sub": the font is embedded, and as a
  // subset. A search, not a full match, is used because a subset's name carries a prefix before
  // IPAPGothic.
  std::regex ipa_embedded("IPAPGothic +CID TrueType +Identity-H +yes +yes");
  EXPECT_TRUE(std::regex_search(fonts, ipa_embedded)) << fonts;
  // A lone "no" in any row would mean a font that is not embedded, not a subset, or without a map
  // back to Unicode.
  EXPECT_EQ(fonts.find(" no "), std::string::npos) << fonts;
}

TEST_F(TypesetDocument, HasItsTitleBlockOnEveryPage) {
  // Indexed by page - 1. An empty entry means that the page belongs to no purlin and its member is
  // not checked. Member and section are run together because the blanks are erased from the page's
  // text before the search.
  const char* members[] = {"", "", "", "P1C-150x50x20x2.3", "P2C-100x50x20x2.3", "P2C-100x50x20x2.3"};
  for (int page = 1; page <= 6; ++page) {
    // pdftotext's layout keeps the title block's cells on one line, though not their blanks.
    std::string text = page_text(page);
    // Blanks go but line ends stay, so a match still has to lie on one line. It is also why the
    // program is looked for as "purlin4.30".
    std::erase(text, ' ');
    for (const std::string& expected : {u8(u8"工事名"), u8(u8"倉庫新築工事"), u8(u8"山田太郎"), std::string("2026-12-21"),
                                        std::string("purlin4.30"), std::to_string(page) + "/6"})
      EXPECT_NE(text.find(expected), std::string::npos) << "page " << page << ": " << expected << "\n" << text;
    if (*members[page - 1]) {
      EXPECT_NE(text.find(members[page - 1]), std::string::npos) << "page " << page << "\n" << text;
    }
  }
}

TEST_F(TypesetDocument, ListsItsPartsOnTheCoverWithThePagesTheyBeginOn) {
  const std::string cover = page_text(1);
  for (const auto& [part, page] : {std::pair{u8(u8"設計条件"), 2}, {u8(u8"一覧"), 3}, {std::string("P1"), 4},
                                   {std::string("P2"), 5}}) {
    // The title, then any run of blanks and leader dots, then the page number at the very end of
    // the line. For P1 this accepts "P1 ..... 4" but not a 4 followed by another digit.
    std::regex entry(part + "[ .]* " + std::to_string(page) + "\n");
    EXPECT_TRUE(std::regex_search(cover, entry)) << part << " " << page << "\n" << cover;
  }
  // The continuation mark belongs to the pages after a part's first: P2 begins on page 5 without
  // it and has it on page 6.
  EXPECT_NE(page_text(6).find(u8(u8"P2（続き）")), std::string::npos);
  EXPECT_EQ(page_text(5).find(u8(u8"（続き）")), std::string::npos);
}

TEST_F(TypesetDocument, DrawsTheFiguresLabels) {
  // The plan is 48 by 60 with H 10, so a′ is min(48, 2 x 10) = 20 m and its tenth is 2 m, the two
  // lengths the labels must state.
  const std::string p1 = page_text(4);
  for (const std::string& label : {std::string("H = 150"), std::string("A = 50"), std::string("C = 20"),
                                   std::string("t = 2.3"), std::string("qn = -1.20 kN/m"), std::string("Mx = 3.04 kN"),
                                   std::string("L = 4.50 m"), u8(u8"a′ = min(48, 2H = 20)"), u8(u8"0.1a′ = 2 m")})
    EXPECT_NE(p1.find(label), std::string::npos) << label << "\n" << p1;
  EXPECT_NE(p1.find(u8(u8"この母屋の部位：周辺部")), std::string::npos) << p1;
}

/// The left and right edges of the first word `word` in pdftotext's boxes.
std::pair<double, double> edges_of(const std::string& boxes, const std::string& word) {
  // `word` is put into a regular expression as it stands, so a caller has to escape a decimal
  // point, as in "1\\.5".
  std::smatch m;
  std::regex box("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">" + word + "</word>");
  // No word has a negative edge, so callers assert that the left edge is above 0 before they
  // calculate with the result.
  if (!std::regex_search(boxes, m, box)) return {-1, -1};
  return {std::stod(m[1]), std::stod(m[2])};
}

TEST_F(TypesetDocument, StandsNumbersOnTheirDecimalPoints) {
  // Page 3 is the summary, whose first two rows hold "1.5" and "12.25" in the same column.
  const std::string boxes = page_text(3, "-bbox");
  const auto [short_left, short_right] = edges_of(boxes, "1\\.5");
  const auto [long_left, long_right] = edges_of(boxes, "12\\.25");
  ASSERT_GT(short_left, 0) << boxes;
  ASSERT_GT(long_left, 0) << boxes;
  // "12.25" is two digits wider than "1.5" (the font's digits are of one width): one before
  // the point, one after it, so both points stand at one place.
  const double digit = ((long_right - long_left) - (short_right - short_left)) / 2;
  // Guards the comparison below: a width near 0 would mean that the boxes do not differ by two
  // digits, and the points would then be compared at the wrong places.
  EXPECT_GT(digit, 3);
  // The point of "1.5" comes after one digit and that of "12.25" after two, so the left edges must
  // differ by just one digit's width.
  EXPECT_NEAR(short_left + digit, long_left + 2 * digit, 0.05);
}

TEST_F(TypesetDocument, SetsACombiningMarkOverTheCharacterBeforeIt) {
  const std::string boxes = page_text(2, "-bbox");
  // Page 2 holds the formula that begins with q and its macron. pdftotext is expected to give q,
  // the mark and "=" as separate words, so each has a box of its own.
  const auto [q_left, q_right] = edges_of(boxes, "q");
  const auto [mark_left, mark_right] = edges_of(boxes, u8(u8"\u0304"));
  const auto [equals_left, equals_right] = edges_of(boxes, "=");
  ASSERT_GT(q_left, 0) << boxes;
  ASSERT_GT(mark_left, 0) << boxes;
  // The macron of q̄ within the width of its q, and the q followed by one blank before "=".
  EXPECT_GE(mark_left, q_left);
  EXPECT_LE(mark_right, q_right);
  EXPECT_NEAR((mark_left + mark_right) / 2, (q_left + q_right) / 2, 0.5);
  // If the mark took up width of its own, "=" would be pushed further to the right; less than 4
  // points leaves room for the blank alone.
  EXPECT_LT(equals_left - q_right, 4) << boxes;
}

TEST(TypesetDocumentText, GoesOnWithTheContentsOverAnotherPage) {
  CalculationDocument d = warehouse();
  // Keeps the conditions as the first part; the loop adds P2 to P40, which makes 40 parts. Each
  // takes a page even with no blocks, and the contents take two, so the parts begin on page 3 and
  // the document has 42 pages.
  d.parts.resize(1);
  for (int i = 2; i <= 40; ++i) d.parts.push_back({"P" + std::to_string(i), "P" + std::to_string(i), "C", {}});
  Outcome<std::string> pdf = typeset_calculation_document(d);
  ASSERT_TRUE(pdf) << pdf.reason();
  const std::string path = scratch("contents_test.pdf");
  testing::write_contents(path, *pdf);
  EXPECT_NE(testing::output_of(std::string(PURLIN_PDFINFO) + " " + path).find("Pages:           42\n"),
            std::string::npos);
  const std::string second = testing::output_of(std::string(PURLIN_PDFTOTEXT) + " -layout -f 2 -l 2 " + path + " -");
  EXPECT_NE(second.find(u8(u8"目次（続き）")), std::string::npos) << second;
  // Every part is listed, the last on the cover's second page, at the last page.
  EXPECT_TRUE(std::regex_search(second, std::regex("P40[ .]* 42\n"))) << second;
  const std::string first = testing::output_of(std::string(PURLIN_PDFTOTEXT) + " -layout -f 1 -l 1 " + path + " -");
  EXPECT_TRUE(std::regex_search(first, std::regex(u8(u8"設計条件[ .]* 3\n")))) << first;
}

TEST(TypesetDocumentText, LeavesAFigureOfNoSizeBlank) {
  // The blocks of P1 are replaced, so the figures begin on page 4. Each case has one size at 0 or
  // is wholly default, so that every size is tested by itself and not hidden behind another.
  CalculationDocument d = warehouse();
  // Each size that is not above 0 by itself (a lip may be 0).
  d.parts[2].blocks = {DocumentFigure{SectionFigure{}, "section"},
                       DocumentFigure{SectionFigure{150, 0, 20, 2.3, 15.9}, "section"},
                       DocumentFigure{SectionFigure{150, 50, 20, 0, 15.9}, "section"},
                       DocumentFigure{BeamFigure{}, "beam"},
                       DocumentFigure{PlanFigure{0, 60, 10, "edge"}, "plan"},
                       DocumentFigure{PlanFigure{48, 0, 10, "edge"}, "plan"},
                       DocumentFigure{PlanFigure{48, 60, 0, "edge"}, "plan"}};
  Outcome<std::string> pdf = typeset_calculation_document(d);
  ASSERT_TRUE(pdf) << pdf.reason();
  const std::string path = scratch("blank_figures_test.pdf");
  testing::write_contents(path, *pdf);
  // Without -l the text runs from page 4 to the end of the document, wherever the seven figures
  // are broken over pages.
  const std::string text = testing::output_of(std::string(PURLIN_PDFTOTEXT) + " -f 4 " + path + " -");
  // The caption is still set, which shows that the figure's block was reached; the labels "H ="
  // and "min(" belong to the drawings and must be absent.
  EXPECT_NE(text.find("plan"), std::string::npos) << text;
  EXPECT_EQ(text.find("H ="), std::string::npos) << text;
  EXPECT_EQ(text.find("min("), std::string::npos) << text;
}

TEST(TypesetDocumentText, SetsACharacterTheFontLacksAsTheGetaMark) {
  CalculationDocument d = warehouse();
  // U+1F600 lies outside the Basic Multilingual Plane and is one character of four UTF-8 bytes. It
  // must come out as a single 〓 directly after the text before it.
  d.project = u8(u8"倉庫\U0001F600");
  Outcome<std::string> pdf = typeset_calculation_document(d);
  ASSERT_TRUE(pdf) << pdf.reason();
  const std::string path = scratch("geta_test.pdf");
  testing::write_contents(path, *pdf);
  const std::string text = testing::output_of(std::string(PURLIN_PDFTOTEXT) + " -l 1 " + path + " -");
  EXPECT_NE(text.find(u8(u8"倉庫〓")), std::string::npos) << text;
}

/// `pdf` written to a scratch file named `name`; the file's path.
std::string written(const std::string& pdf, const std::string& name) {
  const std::string path = scratch(name);
  testing::write_contents(path, pdf);
  return path;
}

// Does for any PDF what the fixture's page_text does for its own. Here the default is pdftotext's
// reading order, without -layout.
std::string text_of(const std::string& path, int page, const char* options = "") {
  return testing::output_of(std::string(PURLIN_PDFTOTEXT) + " " + options + " -f " + std::to_string(page) + " -l " +
                            std::to_string(page) + " " + path + " -");
}

std::string without_blanks(std::string text) {
  // The form feed is the mark pdftotext puts at the end of a page. Comparing single bytes leaves
  // Japanese text whole, because the bytes of a multibyte UTF-8 character are never ASCII.
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
  return text;
}

TEST(TypesetDocumentText, BreaksALongLineAtABlankOrBetweenCharactersAndGoesOnOverTheNextPage) {
  CalculationDocument d = warehouse();
  const std::string words =
      "The purlin is checked for bending about both axes, for lateral buckling of its lower flange between the sag "
      "rods, and for its deflection under the long-term and the short-term loads of the roof.";
  const std::string japanese = u8(u8"母屋は屋根面に沿う荷重と屋根面に直交する荷重を受け、両軸まわりの曲げと横座屈と"
                                  u8"たわみを長期と短期の荷重の組合せごとに検定し、その最大の検定比を示す。");
  DocumentText long_text{{words, japanese}};
  for (int i = 1; i <= 60; ++i) long_text.lines.push_back("line " + std::to_string(i));
  // One part replaces all the others: the cover is page 1, and the text begins on page 2 and goes
  // on over page 3.
  d.parts = {{"T", "", "", {long_text}}};
  Outcome<std::string> pdf = typeset_calculation_document(d);
  ASSERT_TRUE(pdf) << pdf.reason();
  const std::string path = written(*pdf, "long_text_test.pdf");
  const std::string first = text_of(path, 2, "-layout"), second = text_of(path, 3, "-layout");
  // The words broken at blanks: each word whole on its line, over several lines.
  std::istringstream each(words);
  for (std::string word; each >> word;) EXPECT_NE(first.find(word), std::string::npos) << word << "\n" << first;
  EXPECT_GE(std::count(first.begin(), first.begin() + static_cast<long>(first.find("line 1\n")), '\n'), 4) << first;
  // Japanese has no blanks to break at, so its lines end between characters. Taking out the blanks
  // and line ends joins them again, and the whole sentence must be there in its order.
  EXPECT_NE(without_blanks(first).find(without_blanks(japanese)), std::string::npos) << first;
  // The lines that do not fit go on over the part's next page, none lost or twice.
  EXPECT_NE(second.find(u8(u8"T（続き）")), std::string::npos) << second;
  for (int i = 1; i <= 60; ++i) {
    const std::string line = "line " + std::to_string(i) + "\n";
    EXPECT_EQ(testing::count_of(first, line) + testing::count_of(second, line), 1u) << line;
  }
}

TEST(TypesetDocumentText, SetsNoEmptyLineForTheBlanksThatEndALongLine) {
  CalculationDocument d = warehouse();
  // The 400 blanks are wider than a line of the page by themselves. A breaker that carried them
  // over would set one or more empty lines before "next".
  d.parts = {{"T", "", "", {DocumentText{{"first " + std::string(60, 'x') + std::string(400, ' '), "next"}}}}};
  Outcome<std::string> pdf = typeset_calculation_document(d);
  ASSERT_TRUE(pdf) << pdf.reason();
  const std::string path = written(*pdf, "blanks_test.pdf");
  const std::string boxes = text_of(path, 2, "-bbox");
  std::smatch first, next;
  // [^>]* cannot leave the tag, so the yMin captured is that of the word itself and not of one
  // before it.
  ASSERT_TRUE(std::regex_search(boxes, first, std::regex("yMin=\"([0-9.]+)\"[^>]*>first<"))) << boxes;
  ASSERT_TRUE(std::regex_search(boxes, next, std::regex("yMin=\"([0-9.]+)\"[^>]*>next<"))) << boxes;
  // Both words are in the same size, so their tops differ by the line pitch alone. One empty line
  // between them would make about 27 points instead of 13.5.
  EXPECT_NEAR(std::stod(next[1]) - std::stod(first[1]), 13.5, 0.5);  // the next line's pitch, no line between
}

TEST(TypesetDocumentText, KeepsAHeadingAndAFigureWithWhatFollowsOnOnePage) {
  CalculationDocument d = warehouse();
  DocumentText filler;
  // The 48 lines still fit on a part's first page but leave too little room for what follows. Part
  // H therefore takes pages 2 and 3, and part F pages 4 and 5.
  for (int i = 1; i <= 48; ++i) filler.lines.push_back("line " + std::to_string(i));
  d.parts = {{"H", "", "", {filler, DocumentHeading{"Second heading"}, DocumentText{{"after the heading"}}}},
             {"F", "", "", {filler, DocumentFigure{PlanFigure{48, 60, 10, "corner"}, "plan figure"}}}};
  Outcome<std::string> pdf = typeset_calculation_document(d);
  ASSERT_TRUE(pdf) << pdf.reason();
  const std::string path = written(*pdf, "heading_test.pdf");
  EXPECT_NE(text_of(path, 2).find("line 48"), std::string::npos);
  // The heading has to leave page 2 together with its text and not stay behind at the foot of the
  // page.
  EXPECT_EQ(text_of(path, 2).find("Second heading"), std::string::npos);
  EXPECT_NE(text_of(path, 3).find("Second heading\n"), std::string::npos) << text_of(path, 3);
  EXPECT_NE(text_of(path, 3).find("after the heading"), std::string::npos);
  EXPECT_EQ(text_of(path, 4).find("plan figure"), std::string::npos);
  EXPECT_NE(text_of(path, 5).find("plan figure"), std::string::npos) << text_of(path, 5);
  EXPECT_NE(text_of(path, 5).find(u8(u8"F（続き）")), std::string::npos);
}

TEST(TypesetDocumentText, NamesThePurlinsZoneOnItsPlan) {
  const struct {
    const char* zone;
    const char8_t* name;
  } zones[] = {{"general", u8"一般部"}, {"edge", u8"周辺部"}, {"corner", u8"隅角部"}, {"ridge-end", u8"棟端部"}};
  CalculationDocument d = warehouse();
  d.parts.clear();
  // One part a zone, so the zone at index i is on page i + 2, after the cover; the part added
  // after the loop is on page 6.
  for (const auto& z : zones) d.parts.push_back({z.zone, "", "", {DocumentFigure{PlanFigure{48, 60, 10, z.zone}, "plan"}}});
  // A load onto the beam (not suction) and a channel without lips are drawn as well.
  d.parts.push_back({"pressure", "", "",
                     {DocumentFigure{BeamFigure{4.5, 0, 1.2, "G+S", "qn = 1.20 kN/m", "qt = 0.3 kN/m", "Mx = 3.04", "L"}, "b"},
                      DocumentFigure{SectionFigure{150, 50, 0, 2.3, 15.9}, "s"}}});
  Outcome<std::string> pdf = typeset_calculation_document(d);
  ASSERT_TRUE(pdf) << pdf.reason();
  const std::string path = written(*pdf, "zones_test.pdf");
  for (int i = 0; i < 4; ++i)
    EXPECT_NE(text_of(path, i + 2).find(u8(u8"この母屋の部位：") + u8(zones[i].name)), std::string::npos)
        << zones[i].zone << "\n" << text_of(path, i + 2);
  for (const char* label : {"qn = 1.20 kN/m", "Mx = 3.04", "H = 150"})
    EXPECT_NE(text_of(path, 6).find(label), std::string::npos) << label << "\n" << text_of(path, 6);
}

TEST(TypesetDocumentText, ShrinksATableWiderThanThePageAndSetsWhatIsNoNumberInTheMiddle) {
  CalculationDocument d = warehouse();
  DocumentTable wide;
  // Five columns of 60 come to 300, against a page 210 mm wide, so the table can fit only if it is
  // made narrower.
  for (const char* header : {"A", "B", "C", "D", "E"}) wide.columns.push_back({header, 60, ColumnAlign::decimal});
  wide.columns[0].align = ColumnAlign::left;
  // The cells mix numbers with texts that have no decimal point to stand on, such as "-", "n/a"
  // and an empty one. The second row has four cells for five columns, so a short row must be
  // accepted too.
  wide.rows = {{"first", "-", "+", "-x", "+1.5"}, {"second", "", "n/a", "12"}, {"third", "7.25", "1", "2", "3"}};
  wide.marked = {false, true};  // the third row's mark left out: not marked
  d.parts = {{"W", "", "", {wide}}};
  Outcome<std::string> pdf = typeset_calculation_document(d);
  ASSERT_TRUE(pdf) << pdf.reason();
  const std::string path = written(*pdf, "wide_table_test.pdf");
  const std::string boxes = text_of(path, 2, "-bbox");
  // Every cell within the text block, 20 mm from the page's right edge.
  std::smatch m;
  // Takes the right edge of each word on the page; the largest may be at most 595.28 - 56.69 =
  // 538.58 points. The cells looked for afterwards show that there were words to measure.
  const std::regex box("xMax=\"([0-9.]+)\"");
  double right = 0;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), box); it != std::sregex_iterator(); ++it)
    right = std::max(right, std::stod((*it)[1]));
  EXPECT_LE(right, 595.2756 - 20 * 72 / 25.4) << boxes;
  const std::string text = text_of(path, 2, "-layout");
  for (const char* cell : {"first", "-x", "+1.5", "n/a", "12", "7.25", "third"})
    EXPECT_NE(text.find(cell), std::string::npos) << cell << "\n" << text;
}

TEST(TypesetDocumentText, SetsALongValueOfTheTitleBlockOnTwoLinesAndNamesThePartsMember) {
  CalculationDocument d = warehouse();
  const std::string project = u8(u8"倉庫新築工事第二期東棟及び西棟並びに渡り廊下の増築工事");
  d.project = project;
  d.note.clear();
  // The first part has a section but no member and the second a member but no section, so each is
  // shown to appear without the other. Neither has blocks, yet each takes a page.
  d.parts = {{"S", "", "C-100x50x20x2.3", {}}, {"M", "P7", "", {}}};
  Outcome<std::string> pdf = typeset_calculation_document(d);
  ASSERT_TRUE(pdf) << pdf.reason();
  const std::string path = written(*pdf, "title_block_test.pdf");
  // The name is broken over two lines in the title block, so it is found whole only after the
  // blanks and line ends are taken out. The cover is checked like the parts' pages.
  for (int page = 1; page <= 3; ++page)
    EXPECT_NE(without_blanks(text_of(path, page)).find(project), std::string::npos) << text_of(path, page);
  EXPECT_NE(text_of(path, 2).find("C-100x50x20x2.3"), std::string::npos);
  EXPECT_NE(text_of(path, 3).find("P7"), std::string::npos);
}

#endif

TEST(DocumentFigures, EachIsDrawnWithinItsBox) {
  const struct {
    const char* what;
    DocumentFigure figure;
  } cases[] = {
      {"a lip channel", {SectionFigure{150, 50, 20, 2.3, 15.9}, "s"}},
      {"a channel without lips", {SectionFigure{150, 50, 0, 2.3, 14.1}, "s"}},
      {"a beam under suction", {BeamFigure{4.5, 1, -1.2, "G+W-", "qn = -1.20 kN/m", "qt", "Mx", "L"}, "b"}},
      {"a beam under pressure", {BeamFigure{4.5, 2, 1.2, "G+S", "qn = 1.20 kN/m", "qt", "Mx", "L"}, "b"}},
      {"a plan, its corner zone", {PlanFigure{48, 60, 10, "corner"}, "p"}},
      {"a plan, its ridge ends", {PlanFigure{60, 48, 10, "ridge-end"}, "p"}},
  };
  DocumentFont font;
  // The labels are part of the ink measured below, so without a font the extents would say nothing
  // about the whole figure.
  ASSERT_TRUE(font.usable());
  for (const auto& c : cases) {
    // Null extents make the recording surface unbounded: ink outside the box is recorded and
    // measured. A surface of the box's size would clip it and hide the error.
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(surface);
    Pen pen(cr, font);
    // The box stands away from the origin, so a figure drawn without regard to the box's x and y
    // falls outside it. The height is the one figure_height states, so this also checks that the
    // two functions agree.
    const FigureBox box{100, 200, 480, figure_height(c.figure)};
    draw_figure(pen, c.figure, box);
    cairo_destroy(cr);
    double x, y, width, height;
    cairo_recording_surface_ink_extents(surface, &x, &y, &width, &height);
    cairo_surface_destroy(surface);
    // The extents are whole points, rounded outwards, of ink that may reach a little past a
    // line's end: a few points' grace.
    constexpr double grace = 3;
    EXPECT_GE(x, box.x - grace) << c.what;
    EXPECT_GE(y, box.y - grace) << c.what;
    EXPECT_LE(x + width, box.x + box.width + grace) << c.what;
    EXPECT_LE(y + height, box.y + box.height + grace) << c.what;
  }
}

/// The file of the installed font of `family`; empty when none is.
std::string file_of_family(const char* family) {
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  // Both substitutions have to be made on the pattern before FcFontMatch: first the
  // configuration's rules, then the defaults for what is still unset.
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result;
  FcPattern* found = FcFontMatch(nullptr, wanted, &result);
  std::string file;
  FcChar8* text = nullptr;
  FcChar8* name = nullptr;
  // FcFontMatch gives the nearest font, not necessarily the one asked for, so its first family
  // name is compared with `family`. Without that, a missing font would be reported as the file of
  // its substitute.
  if (found != nullptr && FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch &&
      std::string_view(reinterpret_cast<const char*>(name)) == family &&
      FcPatternGetString(found, FC_FILE, 0, &text) == FcResultMatch)
    file = reinterpret_cast<const char*>(text);
  // The strings read from `found` belong to the pattern. The path has been copied into `file` by
  // now, so the pattern can be released.
  if (found != nullptr) FcPatternDestroy(found);
  FcPatternDestroy(wanted);
  return file;
}

/// Typesets the document in a process of its own whose fontconfig sees only `font_file` (none
/// when empty), and ends it with status 0 when the document is refused for want of a font.
void typeset_with_only(const std::string& font_file) {
  // Meant for the child process of EXPECT_EXIT: it changes the environment and fontconfig's state
  // and then ends the process, so the other tests see none of it. The folder's name holds the
  // child's own process id.
  const std::string folder = scratch("only_fonts");
  // Cleared first, because an earlier process with the same id may have left its fonts and cache
  // there.
  testing::output_of("rm -rf " + folder + " && mkdir -p " + folder + "/fonts");
  if (!font_file.empty()) testing::output_of("ln -s " + font_file + " " + folder + "/fonts/");
  testing::write_contents(folder + "/fonts.conf", "<fontconfig><dir>" + folder + "/fonts</dir><cachedir>" + folder +
                                                      "/cache</cachedir></fontconfig>\n");
  ::setenv("FONTCONFIG_FILE", (folder + "/fonts.conf").c_str(), 1);
  FcInitReinitialize();  // this process looked for the fonts' files already
  Outcome<std::string> pdf = typeset_calculation_document(warehouse());
  if (pdf) std::fputs("typeset\n", stderr);
  // The reason is compared in full, so a failure of any other kind ends with 1, as does a document
  // that was typeset after all.
  std::exit(!pdf && pdf.reason() == "no proportional Japanese font is installed (IPAPGothic or Noto Sans CJK JP)" ? 0 : 1);
}

TEST(TypesetDocumentFonts, RefusesToSetTheDocumentWithoutAProportionalJapaneseFont) {
  // In this style the child starts the test program again and runs this test from its beginning,
  // instead of going on from a fork. The font lookups below are therefore made in the child too,
  // before its fontconfig is pointed at the new folder.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string monospace = file_of_family("IPAGothic"), latin = file_of_family("DejaVu Sans");
  ASSERT_FALSE(monospace.empty()) << "install fonts-ipafont-gothic";
  ASSERT_FALSE(latin.empty()) << "install fonts-dejavu-core";
  // IPAGothic is Japanese but of one width; fontconfig offers it for IPAPGothic all the same.
  EXPECT_EXIT(typeset_with_only(monospace), ::testing::ExitedWithCode(0), "");
  // The other two cases: a font without Japanese, and no font at all.
  EXPECT_EXIT(typeset_with_only(latin), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(typeset_with_only(""), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace purlin
