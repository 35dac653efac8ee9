// Numbers as every JSON document gives them: a single as it was typed, not as its binary value.
#include "record/json_number.h"

#include <gtest/gtest.h>

namespace purlin {
namespace {

TEST(AsJsonNumber, GivesASingleAsTheShortestDecimalThatReadsBackAsIt) {
  EXPECT_EQ(as_json_number(0.01f), 0.01);  // not 0.009999999776482582
  EXPECT_EQ(as_json_number(1.8f), 1.8);
  EXPECT_EQ(as_json_number(4.05f), 4.05);
  EXPECT_EQ(as_json_number(25.0f), 25.0);
  EXPECT_EQ(as_json_number(-150.0f), -150.0);
  EXPECT_EQ(as_json_number(3e38f), 3e38);
  EXPECT_EQ(nlohmann::ordered_json(as_json_number(1.8f)).dump(), "1.8");
  // The optional holds 0.45f widened to a double, about 0.449999988, and still prints as the
  // single was typed.
  EXPECT_EQ(as_json_number(std::optional<double>(0.45f)).dump(), "0.45");
  EXPECT_TRUE(as_json_number(std::optional<double>()).is_null());
}

TEST(ComputedJsonNumber, GivesADoubleComputedWithoutTheDigitsOfItsRounding) {
  EXPECT_EQ(computed_json_number(50 * 2.3), 115.0);  // not 114.99999999999999
  EXPECT_EQ(computed_json_number(0.1 + 0.2), 0.3);
  EXPECT_EQ(computed_json_number(40.96), 40.96);
  // Fifteen significant digits remain: 1597.5554003320874 has 17 and loses two. The next check
  // holds a tiny negative value to the same count.
  EXPECT_EQ(computed_json_number(1597.5554003320874), 1597.55540033209);
  EXPECT_EQ(computed_json_number(-1e-300 / 3), -3.33333333333333e-301);
  // The rounding works in place and reaches numbers nested in arrays and objects. The integer 2
  // must stay an integer, so it prints without a decimal point, and the 1.8 and the string come
  // out unchanged.
  nlohmann::ordered_json document = {{"af_mm2", 50 * 2.3}, {"cases", {{{"ratio", 0.1 + 0.2}, {"rods", 2}}}},
                                     {"spacing", as_json_number(1.8f)}, {"name", "G"}};
  round_computed_numbers(document);
  EXPECT_EQ(document.dump(), R"({"af_mm2":115.0,"cases":[{"ratio":0.3,"rods":2}],"spacing":1.8,"name":"G"})");
}

}  // namespace
}  // namespace purlin
