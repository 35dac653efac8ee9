/*
 * Checks that a lip channel's written designation becomes a section and is written back the same,
 * and that the properties computed from it equal the printed figures. A designation goes through
 * parse_designation, whose Outcome is tested as a bool before the section is passed to
 * properties_of or designation_of; a refusal is checked through reason(). The catalogue's sections
 * make the same trip from the other end, and the rounding functions are tested by themselves.
 */
#include "sections/lip_channel.h"

#include <gtest/gtest.h>

#include "sections/catalogue.h"

namespace purlin {
namespace {

struct WorkedExample {
  const char* designation;
  // Filled by position in the cases below, so the order of the numbers must follow the order in
  // which SectionProperties declares its fields.
  SectionProperties printed;
};

TEST(LipChannel, ComputesTheWorkedExamplesAsTheTablesPrintThem) {
  const WorkedExample cases[] = {
      // The weak axis from the same geometry: Cy from the back of the web, Zy at the lips.
      {"C-100x50x20x2.3", {5.172, 4.06, 80.7, 16.1, 1.86, 19.0, 6.06, 1.92}},
      {"C-60x30x10x1.6", {2.072, 1.63, 11.6, 3.88, 1.06, 2.56, 1.32, 1.11}},
      {"C-250x75x25x4.5", {18.92, 14.9, 1690, 135, 2.07, 129, 23.8, 2.61}},
  };
  for (const WorkedExample& c : cases) {
    Outcome<LipChannel> section = parse_designation(c.designation);
    ASSERT_TRUE(section) << section.reason();
    const SectionProperties p = properties_of(*section);
    // Compared exactly, with no tolerance: properties_of must return values already rounded to the
    // printed figures, such as 80.7 for Ix and not a longer fraction.
    EXPECT_EQ(p.area_cm2, c.printed.area_cm2) << c.designation;
    EXPECT_EQ(p.mass_kg_m, c.printed.mass_kg_m) << c.designation;
    EXPECT_EQ(p.ix_cm4, c.printed.ix_cm4) << c.designation;
    EXPECT_EQ(p.zx_cm3, c.printed.zx_cm3) << c.designation;
    EXPECT_EQ(p.cy_cm, c.printed.cy_cm) << c.designation;
    EXPECT_EQ(p.iy_cm4, c.printed.iy_cm4) << c.designation;
    EXPECT_EQ(p.zy_cm3, c.printed.zy_cm3) << c.designation;
    EXPECT_EQ(p.radius_y_cm, c.printed.radius_y_cm) << c.designation;
    EXPECT_EQ(designation_of(*section), c.designation);
  }
}

TEST(LipChannel, ReadsTheMultiplicationSignAsAnX) {
  // The third spelling has U+00D7 in UTF-8. Its literals are split because a hex escape takes in
  // every hex digit after it, so the 50 would become part of \x97.
  for (const char* written : {"C-100x50x20x2.3", "C-100X50X20X2.3", "C-100\xc3\x97" "50\xc3\x97" "20\xc3\x97" "2.3"}) {
    Outcome<LipChannel> section = parse_designation(written);
    ASSERT_TRUE(section) << written;
    EXPECT_EQ(designation_of(*section), "C-100x50x20x2.3");
  }
}

TEST(LipChannel, RefusesWhatCannotBeALipChannel) {
  // With t = 2.3 the sizes fall just short of their limits: a web or flange of 9 against 4t = 9.2,
  // a lip of 4 against 2t = 4.6. Two lips of 25 need 50 in a web of 40.
  const std::pair<std::string, const char*> cases[] = {
      {"C-100x50x20", "it is written C-HxAxCxt"},
      {"H-100x50x20x2.3", "it is written C-HxAxCxt"},
      {"C-100x50x20x2.3x1", "it is written C-HxAxCxt"},
      {"C-100x50x20x2.3 ", "it is written C-HxAxCxt"},
      {"C-100x50x20x0", "every size must be above 0"},
      {"C-x50x20x2.3", "it is written C-HxAxCxt"},   // no size at all
      {"C-100xx20x2.3", "it is written C-HxAxCxt"},
      {"C-" + std::string(400, '9') + "x50x20x2.3", "it is written C-HxAxCxt"},  // beyond a double
      {"C-0x50x20x2.3", "every size must be above 0"},
      {"C-100x50x-20x2.3", "every size must be above 0"},
      {"C-9x50x20x2.3", "do not fit"},     // a web shorter than 4t
      {"C-nanx50x20x2.3", "it is written C-HxAxCxt"},  // not a number: no size
      {"C-100x50x20xinf", "it is written C-HxAxCxt"},
      {"C-100x-50x20x2.3", "every size must be above 0"},
      {"C-100x50x4x2.3", "do not fit"},    // a lip shorter than 2t
      {"C-100x9x20x2.3", "do not fit"},    // a flange shorter than 4t
      {"C-40x50x25x2.3", "do not fit"},    // lips that meet
  };
  for (const auto& [designation, reason] : cases) {
    Outcome<LipChannel> section = parse_designation(designation);
    ASSERT_FALSE(section) << designation;
    EXPECT_NE(section.reason().find(reason), std::string::npos) << section.reason();
  }
}

TEST(LipChannel, TheCatalogueHoldsTheFortyFourStandardSections) {
  const std::vector<LipChannel>& catalogue = lip_channel_catalogue();
  // Stops the test here if the count is wrong, since front() and back() on an empty vector are
  // undefined.
  ASSERT_EQ(catalogue.size(), 44u);
  EXPECT_EQ(designation_of(catalogue.front()), "C-250x75x25x4.5");
  EXPECT_EQ(designation_of(catalogue.back()), "C-60x30x10x1.6");
  for (const LipChannel& section : catalogue)
    EXPECT_TRUE(parse_designation(designation_of(section))) << designation_of(section);
}

TEST(SignificantFigures, RoundHalvesAwayFromZeroAndKeepTheirZeros) {
  EXPECT_EQ(round_significant(806.92, 3), 807);
  EXPECT_EQ(round_significant(16.1384, 3), 16.1);
  EXPECT_EQ(round_significant(1.6265, 3), 1.63);
  // The decimals are what the whole digits leave over: 10 uses two of its 4 figures, so two
  // decimals follow.
  EXPECT_EQ(significant_text(10, 4), "10.00");
  EXPECT_EQ(significant_text(1690, 3), "1690");
  EXPECT_EQ(significant_text(99, 3), "99.0");
  EXPECT_EQ(round_significant(0, 3), 0);  // no logarithm of 0
  EXPECT_EQ(significant_text(0, 3), "0.00");
}

}  // namespace
}  // namespace purlin
