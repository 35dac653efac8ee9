// The options' values read in process, as the dialog reads the same text typed as an answer.
#include "command_options/option_values.h"

#include <gtest/gtest.h>

namespace purlin {
namespace {

TEST(OptionValues, NumbersAreReadAsTheDialogReadsThem) {
  EXPECT_EQ(dialog_number("25"), 25.0f);
  EXPECT_EQ(dialog_number("1.8"), 1.8f);
  EXPECT_EQ(dialog_number(""), 0.0f);             // an empty answer is 0 to the dialog
  EXPECT_EQ(dialog_number("2,5"), std::nullopt);  // the dialog's reader stops at a comma
  EXPECT_EQ(dialog_number("12345678901"), std::nullopt);  // more than ten columns
  EXPECT_EQ(dialog_number("x"), std::nullopt);
}

TEST(OptionValues, StressesAreTheTablesTwoInEitherUnits) {
  const OptionSpec stress{"--stress", "KG", "", takes_stress, takes_stress_si};
  EXPECT_EQ(checked_stress(stress, "1600", LoadUnits::kgf), 1600.0f);
  EXPECT_EQ(checked_stress(stress, "156.9", LoadUnits::si), 1600.0f);
  EXPECT_EQ(checked_stress(stress, "137.3", LoadUnits::si), 1400.0f);
  EXPECT_EQ(checked_stress(stress, "1400", LoadUnits::si), 1400.0f);
  EXPECT_THROW(checked_stress(stress, "156.9", LoadUnits::kgf), UsageError);
  EXPECT_THROW(checked_stress(stress, "1500", LoadUnits::kgf), UsageError);
}

TEST(OptionValues, AFileIsAPdfByItsEndingInAnyCase) {
  EXPECT_TRUE(has_ending("t.pdf", ".pdf"));
  EXPECT_TRUE(has_ending("T.PDF", ".pdf"));
  EXPECT_FALSE(has_ending("pdf", ".pdf"));
  EXPECT_FALSE(has_ending("t.pdf.txt", ".pdf"));
}

}  // namespace
}  // namespace purlin
