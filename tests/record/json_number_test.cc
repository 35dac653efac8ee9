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
  EXPECT_EQ(as_json_number(std::optional<double>(0.45f)).dump(), "0.45");
  EXPECT_TRUE(as_json_number(std::optional<double>()).is_null());
}

}  // namespace
}  // namespace purlin
