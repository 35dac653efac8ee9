// The check's JSON made in process, from the check's input and result alone: the values given
// back as typed, in the units asked, and the deflection summary as the largest of the cases.
#include "check/check_json.h"
#include "record/json_number.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace purlin {
namespace {

CheckInput roof() {
  // C-150x50x20x2.3 over 4.5 m, purlins 1.8 m apart, slope 30, G 30 and S 60 kg/m2, no rods.
  CheckInput in;
  in.section = *parse_designation("C-150x50x20x2.3");
  in.properties = properties_of(in.section);
  in.span_m = 4.5f;
  in.spacing_m = 1.8f;
  in.slope = 30;
  in.loads.dead = 30;  // kg/m2
  in.loads.snow = 60;
  return in;
}

TEST(CheckJson, GivesTheInputsAsTypedAndTheLargestDeflection) {
  const CheckInput in = roof();
  const CheckResult result = check_purlin(in);
  const auto document = nlohmann::json::parse(check_json(in, result));
  const auto& inputs = document["inputs"];
  EXPECT_EQ(inputs["spacing_m"].dump(), "1.8");  // not 1.7999999523162842
  EXPECT_EQ(inputs["dead"].dump(), "30.0");
  EXPECT_EQ(inputs["snow"].dump(), "60.0");
  EXPECT_TRUE(inputs["wind"].is_null());
  EXPECT_EQ(inputs["units"], "kgf");
  double largest = 0;
  for (const CaseCheck& k : result.cases)
    if (k.deflection_ratio) largest = std::max({largest, *k.deflection_ratio, k.weak_deflection_ratio.value_or(0)});
  EXPECT_GT(largest, 0);
  EXPECT_EQ(result.max_deflection_ratio, largest);
  EXPECT_EQ(document["deflection"]["ratio"].get<double>(), computed_json_number(largest));
  EXPECT_EQ(document["deflection"]["ok"], largest <= 1);
  EXPECT_EQ(document["not_checked"], check_not_covered);
  // The flange plate A x t of 50 x 2.3, computed in double, is written as 115.
  EXPECT_EQ(document["properties"]["af_mm2"].dump(), "115.0");
}

}  // namespace
}  // namespace purlin
