// The wind on roofing members from the site: the worked examples to their printed digits, and
// the coefficients at the listed angles, between them and beyond them.
#include "site_loads/wind_on_roofing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace purlin {
namespace {

double angle_of(double slope) { return std::atan(slope / 100) * 180 / std::numbers::pi; }

WindSite site(double v0, double height_m, WindZone zone, Closure closure = Closure::closed) {
  return {v0, Terrain::iii, height_m, zone, closure, RoofForm::gable};
}

TEST(WindOnRoofing, AClosedLowSlopeRoofInEachZone) {
  // V0 34, III, H 10, slope 3: Er 0.7940, q̄ 437.2; no pressure case below 10 degrees.
  const struct {
    WindZone zone;
    double w;
  } zones[] = {{WindZone::general, -1093.1}, {WindZone::edge, -1399.2}, {WindZone::corner, -1880.1},
               {WindZone::ridge_end, -1399.2}};  // a gable of 10 degrees or less: the edge's -3.2
  for (const auto& z : zones) {
    const WindOnRoofing w = wind_on_roofing(site(34, 10, z.zone), angle_of(3));
    EXPECT_NEAR(w.er, 0.7940, 5e-5);
    EXPECT_NEAR(w.q_bar, 437.2, 0.05);
    EXPECT_NEAR(w.suction.w, z.w, 0.05) << static_cast<int>(z.zone);
    EXPECT_EQ(w.suction.cpi, 0);
    EXPECT_EQ(w.suction.cf, w.suction.cpe);
    EXPECT_FALSE(w.pressure);
    EXPECT_EQ(w.pressure_case, PressureCase::left_out_below_10);
    EXPECT_TRUE(w.gable_as_mono);
  }
}

TEST(WindOnRoofing, ASlopeOf30InEachZoneWithItsPressure) {
  // V0 32, III, H 8, slope 30 (16.699 degrees): q̄ 354.2.
  const struct {
    WindZone zone;
    double cpe, w;
  } zones[] = {{WindZone::general, -2.5, -885.6},
               {WindZone::edge, -3.2, -1133.6},
               {WindZone::corner, -3.563, -1262.2},
               {WindZone::ridge_end, -4.674, -1655.7}};
  for (const auto& z : zones) {
    const WindOnRoofing w = wind_on_roofing(site(32, 8, z.zone), angle_of(30));
    EXPECT_NEAR(w.q_bar, 354.2, 0.05);
    EXPECT_NEAR(w.suction.cpe, z.cpe, 5e-4);
    EXPECT_NEAR(w.suction.w, z.w, 0.05) << static_cast<int>(z.zone);
    ASSERT_TRUE(w.pressure);
    EXPECT_NEAR(*w.pressure->cpe_0, 0.0670, 5e-5);
    EXPECT_NEAR(*w.pressure->gpe, 3.0314, 5e-5);
    EXPECT_EQ(w.pressure->cpi, -0.5);
    EXPECT_NEAR(w.pressure->cf, 0.7031, 5e-5);
    EXPECT_NEAR(w.pressure->w, 249.1, 0.05);
    EXPECT_FALSE(w.gable_as_mono);
  }
}

TEST(WindOnRoofing, AnOpenBuildingKeepsBothSignsAtEverySlope) {
  // Suction with an opening windward (Ĉpi +1.5), pressure with one leeward (-1.2); below 10
  // degrees the pressure is the leeward opening's alone.
  const WindOnRoofing low = wind_on_roofing(site(34, 10, WindZone::general, Closure::open), angle_of(3));
  EXPECT_DOUBLE_EQ(low.suction.cf, -4.0);
  ASSERT_TRUE(low.pressure);
  EXPECT_EQ(low.pressure_case, PressureCase::open_below_10);
  EXPECT_DOUBLE_EQ(low.pressure->cpe, 0);
  EXPECT_DOUBLE_EQ(low.pressure->cf, 1.2);
  EXPECT_NEAR(low.pressure->w, 1.2 * 437.24, 0.01);
  const WindOnRoofing steep = wind_on_roofing(site(32, 8, WindZone::general, Closure::open), angle_of(30));
  EXPECT_NEAR(steep.pressure->cf, 0.2031 + 1.2, 5e-5);
  EXPECT_EQ(steep.pressure_case, PressureCase::checked);
}

TEST(WindOnRoofing, ErByTerrainAndHeight) {
  const struct {
    Terrain terrain;
    double height, er;
  } cases[] = {
      {Terrain::i, 5, 1.7 * std::pow(5.0 / 250, 0.10)},   {Terrain::ii, 20, 1.7 * std::pow(20.0 / 350, 0.15)},
      {Terrain::iii, 3, 1.7 * std::pow(5.0 / 450, 0.20)},  // below Zb: Zb
      {Terrain::iv, 10, 0.79397},                          // IV as III for roofing materials
  };
  for (const auto& c : cases) EXPECT_NEAR(wind_er(c.terrain, c.height), c.er, 5e-6) << c.height;
}

TEST(WindOnRoofing, SuctionCoefficientsAtAndBetweenTheListedAngles) {
  const struct {
    WindZone zone;
    double angle, cpe;
  } cases[] = {
      {WindZone::corner, 0, -4.3},      {WindZone::corner, 10, -4.3},     {WindZone::corner, 15, -3.75},
      {WindZone::corner, 25, -3.2},     {WindZone::ridge_end, 10, -3.2},  {WindZone::ridge_end, 20, -5.4},
      {WindZone::ridge_end, 25, -4.3},  {WindZone::ridge_end, 45, -3.2},  {WindZone::general, 40, -2.5},
      {WindZone::edge, 5, -3.2},
  };
  for (const auto& c : cases) EXPECT_NEAR(suction_cpe(c.zone, c.angle), c.cpe, 1e-12) << c.angle;
}

TEST(WindOnRoofing, AMonoPitchRoofTakesTheOneTableItsRidgeEndIncluded) {
  // The larger suction where the figure leaves the high edge's zone to the designer.
  WindSite mono = site(32, 8, WindZone::ridge_end);
  mono.roof = RoofForm::mono;
  const WindOnRoofing w = wind_on_roofing(mono, angle_of(30));
  EXPECT_NEAR(w.suction.cpe, -4.674, 5e-4);
  EXPECT_FALSE(w.gable_as_mono);
}

TEST(WindOnRoofing, PressureCoefficientsAtAndBetweenTheListedValues) {
  EXPECT_DOUBLE_EQ(pressure_cpe_0(5), 0);
  EXPECT_DOUBLE_EQ(pressure_cpe_0(30), 0.2);
  EXPECT_NEAR(pressure_cpe_0(37.5), 0.3, 1e-12);
  EXPECT_NEAR(pressure_cpe_0(60), 0.8 / 1.5, 1e-12);
  EXPECT_DOUBLE_EQ(pressure_cpe_0(120), 0.8);
  EXPECT_DOUBLE_EQ(pressure_gpe(Terrain::i, 3), 2.2);
  EXPECT_DOUBLE_EQ(pressure_gpe(Terrain::i, 40), 1.9);
  EXPECT_NEAR(pressure_gpe(Terrain::ii, 22.5), 2.35, 1e-12);
  EXPECT_DOUBLE_EQ(pressure_gpe(Terrain::iv, 60), 2.3);
}

TEST(WindOnRoofing, TheEdgeStripsOfThePlan) {
  EXPECT_DOUBLE_EQ(zone_length_a(48, 10), 20);   // 2H
  EXPECT_DOUBLE_EQ(zone_length_a(12, 10), 12);   // the shorter side
  EXPECT_DOUBLE_EQ(zone_length_a(80, 20), 30);   // at most 30 m
}

}  // namespace
}  // namespace purlin
