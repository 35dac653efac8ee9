// The selection's listing made in process: the values asked given back as typed, the row a span
// between rows is read at, and the line when no section carries the load.
#include "sections/selection_listing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace purlin {
namespace {

// Sets only what the tests vary or print. The deflection limit and the slope keep their defaults,
// which the text shows as L/200 and 0. The span and the row number are separate arguments, so the
// caller must pass the row that belongs to the span.
SelectionAsked asked(double load, float span_m, int row_number) {
  SelectionAsked a;
  a.request.load = static_cast<float>(load);
  a.request.row_number = row_number;
  a.request.table.allowable_stress = 1600;
  a.request.table.spacing = 1.8f;
  a.span_m = span_m;
  return a;
}

TEST(SelectionListing, TheJsonGivesTheValuesAsTyped) {
  const SelectionAsked a = asked(150, 4.05f, row_number_for_span(4.05f).value());
  const auto document = nlohmann::json::parse(selection_json(a, select_sections(a.request)));
  EXPECT_EQ(document["inputs"]["load"].dump(), "150.0");
  // The float nearest 4.05 would show as about 4.0500002 if simply widened to a double, so this
  // fails unless the listing restores the short decimal.
  EXPECT_EQ(document["inputs"]["span_m"].dump(), "4.05");
  EXPECT_EQ(document["inputs"]["spacing_m"].dump(), "1.8");
  EXPECT_EQ(document["inputs"]["stress"].dump(), "1600");
  EXPECT_EQ(document["row_span_m"].dump(), "4.1");
  EXPECT_FALSE(document["sections"].empty());
}

TEST(SelectionListing, TheTextSaysTheRowReadAndWhenNoSectionCarriesTheLoad) {
  const SelectionAsked between = asked(150, 4.05f, row_number_for_span(4.05f).value());
  const std::string text = selection_text(between, select_sections(between.request));
  // Searching backwards from position 0 can match only at the start, so this tests that the text
  // begins with the sentence.
  EXPECT_EQ(text.rfind("The span 4.05 m is read at the next longer row of the tables, 4.10 m (the safe side).\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("purlins 1.8 m apart, deflection L/200, long-term stress 1600 kg/cm2, slope 0"),
            std::string::npos)
      << text;
  const SelectionAsked heavy = asked(50000, 12, row_number_for_span(12).value());
  // An empty list stands for a selection that found nothing, so select_sections is not run here.
  EXPECT_EQ(selection_text(heavy, {}),
            "No section of the catalogue carries 50000 kg/m2 at 12.00 m (purlins 1.8 m apart, deflection L/200, "
            "long-term stress 1600 kg/cm2, slope 0, own weight counted).\n");
}

}  // namespace
}  // namespace purlin
