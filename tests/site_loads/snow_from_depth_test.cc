// The snow from its depth: the rain-on-snow worked examples to their printed digits, and each
// condition that decides whether α applies.
#include "site_loads/snow_from_depth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace purlin {
namespace {

// Slope in percent to degrees: 30 gives atan(0.30), about 16.7 degrees.
double angle_of(double slope) { return std::atan(slope / 100) * 180 / std::numbers::pi; }
// The angle stays in radians here, as std::cos needs. A slope of 10 is 5.71 degrees, times 1.5 is
// 8.57, and the root of its cosine is 0.99441.
double mu_b_of(double slope) { return std::sqrt(std::cos(1.5 * std::atan(slope / 100))); }

TEST(SnowFromDepth, TheWorkedExamplesOfRainOnSnow) {
  // Sn is 30 cm x 20 = 600. The 25 m roof gives dr = 0.05 + 0.09 x 15/40 = 0.08375, and alpha is
  // 0.7 + sqrt(0.08375 / (0.99949 x 0.30)) = 1.2285, with the depth in metres. load() is 600 x
  // 1.2285, without the shape factor, which the test multiplies in afterwards.
  const SnowFromDepth low = snow_from_depth({30, 20, 25.0, false}, false, angle_of(3), mu_b_of(3));
  EXPECT_NEAR(mu_b_of(3), 0.99949, 5e-6);
  EXPECT_EQ(low.rain, RainOnSnow::applies);
  EXPECT_DOUBLE_EQ(low.sn, 600);
  ASSERT_TRUE(low.dr);
  EXPECT_NEAR(*low.dr, 0.08375, 5e-7);
  EXPECT_NEAR(low.alpha, 1.2285, 5e-5);
  EXPECT_NEAR(low.load(), 737.1, 0.05);
  EXPECT_NEAR(low.load() * mu_b_of(3), 736.7, 0.05);

  const SnowFromDepth ten = snow_from_depth({50, 20, 30.0, false}, false, angle_of(10), mu_b_of(10));
  EXPECT_NEAR(*ten.dr, 0.07359, 5e-6);
  EXPECT_NEAR(mu_b_of(10), 0.99441, 5e-6);
  EXPECT_NEAR(ten.alpha, 1.0847, 5e-5);
}

// The bounds of 15 cm and 10 m are themselves included. A missing length is the reason given only
// when neither the depth nor the slope has already ruled the increase out.
TEST(SnowFromDepth, WhenTheIncreaseAppliesAndWhenNot) {
  const struct {
    bool heavy;
    double depth, slope;
    std::optional<double> length;
    RainOnSnow why;
  } cases[] = {
      {false, 30, 3, 25.0, RainOnSnow::applies},
      {false, 15, 3, 10.0, RainOnSnow::applies},          // at the bounds
      {false, 30, 30, 25.0, RainOnSnow::steep},           // 16.7 degrees
      {false, 30, 3, 8.0, RainOnSnow::short_roof},
      {false, 14.9, 3, 25.0, RainOnSnow::shallow},
      {true, 150, 3, 25.0, RainOnSnow::heavy_snow_area},
      {false, 30, 3, std::nullopt, RainOnSnow::no_roof_length},
      {false, 10, 3, std::nullopt, RainOnSnow::shallow},  // no length needed
      {false, 30, 30, std::nullopt, RainOnSnow::steep},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rain_on_snow(c.heavy, c.depth, angle_of(c.slope), c.length), c.why) << c.depth << " " << c.slope;
  const SnowFromDepth steep = snow_from_depth({30, 20, 20.0, false}, false, angle_of(30), mu_b_of(30));
  EXPECT_EQ(steep.alpha, 1);
  EXPECT_FALSE(steep.dr);
}

// The corners lie at 10 and 50 m of roof length and at 2 and 15 degrees; beyond them the nearest
// edge is used, so 5 m reads as 10 m. 30 m and 8.5 degrees are halfway along both.
TEST(SnowFromDepth, DrIsClippedToItsTable) {
  EXPECT_DOUBLE_EQ(rain_on_snow_dr(5, 1), 0.05);
  EXPECT_DOUBLE_EQ(rain_on_snow_dr(80, 1), 0.14);
  EXPECT_DOUBLE_EQ(rain_on_snow_dr(10, 15), 0.01);
  EXPECT_DOUBLE_EQ(rain_on_snow_dr(60, 20), 0.03);
  EXPECT_NEAR(rain_on_snow_dr(30, 8.5), (0.095 + 0.02) / 2, 1e-12);  // the middle of the four
}

TEST(SnowFromDepth, AlphaIsAtLeastOne) {
  EXPECT_DOUBLE_EQ(rain_on_snow_alpha(0.01, 1, 0.99), 1);  // 0.7 + 0.1005
  EXPECT_NEAR(rain_on_snow_alpha(0.14, 1, 0.15), 0.7 + std::sqrt(0.14 / 0.15), 1e-12);  // 1.666
}

TEST(SnowFromDepth, SnowRemovalCountsAtMostAMetre) {
  // 150 cm is kept as given but only 100 cm is counted, so Sn is 100 x 30 = 3000.
  const SnowFromDepth cleared = snow_from_depth({150, 30, std::nullopt, true}, true, 0, 1);
  EXPECT_DOUBLE_EQ(cleared.depth_cm, 150);
  EXPECT_DOUBLE_EQ(cleared.counted_cm, 100);
  EXPECT_DOUBLE_EQ(cleared.sn, 3000);
  EXPECT_EQ(cleared.rain, RainOnSnow::heavy_snow_area);
  EXPECT_DOUBLE_EQ(counted_depth_cm(150, false), 150);
  EXPECT_DOUBLE_EQ(counted_depth_cm(80, true), 80);
}

}  // namespace
}  // namespace purlin
