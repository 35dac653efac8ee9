// The check of one purlin: the roof-shape factor, the load cases the loads make, and one case
// worked by hand through every step (tests/reference/check_model.py checks hundreds more against
// an independent model).
#include "check/purlin_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace purlin {
namespace {

CheckInput hand_worked() {
  // C-150x50x20x2.3 over 4.5 m, purlins 1 m apart, slope 30, G 30 kg/m2, P -150 kg/m2 (suction),
  // one sag rod fixed near the upper flange, SSC400.
  CheckInput in;
  in.section = *parse_designation("C-150x50x20x2.3");
  in.properties = properties_of(in.section);
  in.span_m = 4.5;
  in.slope = 30;
  in.loads.dead = 30;  // kg/m2
  in.loads.wind = -150;
  in.bracing.sag_rods = 1;
  return in;
}

TEST(PurlinCheck, TheRoofShapeFactorOfSnow) {
  const struct {
    double slope;
    bool guards;
    double factor;
  } cases[] = {
      {0, false, 1},            // a flat roof
      {100, false, 0.618614},   // 45 degrees: sqrt(cos 67.5)
      {173, false, 0.0277},     // 59.97 degrees: a little above 0
      {174, false, 0},          // 60.1 degrees: none beyond 60
      {200, true, 1},           // snow guards hold it at any slope
  };
  for (const auto& c : cases)
    EXPECT_NEAR(roof_shape_factor(c.slope, c.guards), c.factor, 1e-3) << c.slope;
}

TEST(PurlinCheck, TheCasesAreTheLawsCombinationsOfTheLoadsGiven) {
  struct Case {
    bool snow, wind, heavy;
    std::vector<std::string> checked, left_out;
  } cases[] = {
      {false, false, false, {"G"}, {"G+S: snow", "G+W: wind"}},
      {true, false, false, {"G", "G+S"}, {"G+W: wind"}},
      {false, true, false, {"G", "G+W"}, {"G+S: snow"}},
      {true, true, true, {"G", "G+0.7S", "G+S", "G+W", "G+0.35S+W"}, {}},
      {false, true, true, {"G", "G+W"}, {"G+0.7S: snow", "G+S: snow", "G+0.35S+W: snow"}},
      {false, false, true, {"G"}, {"G+0.7S: snow", "G+S: snow", "G+W: wind", "G+0.35S+W: snow and wind"}},
  };
  for (const Case& c : cases) {
    CheckInput in = hand_worked();
    in.loads.snow = c.snow ? std::optional<double>(50) : std::nullopt;
    in.loads.wind = c.wind ? std::optional<double>(-100) : std::nullopt;
    in.loads.heavy_snow = c.heavy;
    const CheckResult r = check_purlin(in);
    std::vector<std::string> checked, left_out;
    for (const CaseCheck& k : r.cases) checked.push_back(k.name);
    for (const CaseLeftOut& k : r.left_out) left_out.push_back(k.name + ": " + std::string(name_of(k.missing)));
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(left_out, c.left_out);
  }
}

TEST(PurlinCheck, WindSuctionBucklesTheLowerFlangeOfTheHandWorkedPurlin) {
  const CheckResult r = check_purlin(hand_worked());
  // theta = atan 0.3; V = 30 x 9.80665 x 1 + 4.96 x 9.80665 = 342.840 N/m.
  EXPECT_NEAR(r.cos_angle, 0.957826, 1e-6);
  EXPECT_NEAR(r.lb_h_over_af, 4500.0 * 150 / 115, 1e-9);  // lb = L: the rod does not hold it
  EXPECT_NEAR(r.fb_short, 1.5 * 89000 / (4500.0 * 150 / 115), 1e-9);  // 22.744 N/mm2
  ASSERT_EQ(r.cases.size(), 2u);
  const CaseCheck& g = r.cases[0];
  const CaseCheck& w = r.cases[1];
  EXPECT_NEAR(g.v, 342.8405, 1e-3);
  EXPECT_NEAR(g.qn, 328.3816, 1e-3);
  EXPECT_NEAR(g.qt, 98.5145, 1e-3);
  EXPECT_FALSE(g.buckling);
  EXPECT_NEAR(g.ratio, 0.25235, 1e-5);            // (29.686 + 9.8485) / 156.667
  EXPECT_NEAR(*g.deflection_mm, 4.0728, 1e-4);     // 5 qn L^4 / (384 E Ix)
  EXPECT_FALSE(g.weak_deflection_mm.has_value());  // the rod holds the weak axis
  EXPECT_NEAR(*g.rod_pull_n, 277.07, 1e-2);        // 0.625 qt L
  EXPECT_FALSE(g.rod_ratio.has_value());           // no rod named: not checked
  EXPECT_NEAR(w.qn, -1142.6159, 1e-3);
  EXPECT_TRUE(w.buckling);
  EXPECT_NEAR(w.sigma_x, 103.2945, 1e-3);
  EXPECT_NEAR(w.ratio, 4.58344, 1e-5);  // 103.2945 / 22.744 + 9.8485 / 235
  EXPECT_EQ(r.governing_case, "G+W");
  EXPECT_EQ(r.governing_check, GoverningCheck::stress);
  EXPECT_FALSE(r.ok);
}

TEST(PurlinCheck, RodsThatBraceTheLowerFlangeShortenItsUnbracedLength) {
  CheckInput in = hand_worked();
  in.bracing.unbraced = Bracing::Unbraced::between_rods;
  EXPECT_NEAR(check_purlin(in).lb_mm, 2250, 1e-9);
  in.bracing.unbraced = Bracing::Unbraced::given;
  in.bracing.lb_m = 1.5;
  EXPECT_NEAR(check_purlin(in).lb_mm, 1500, 1e-9);
  // Checked rods: their stress against SS400, 235 N/mm2 short-term.
  in.bracing.rod = "M12";
  in.bracing.purlins_per_rod = 3;
  const CheckResult checked = check_purlin(in);
  const CaseCheck& w = checked.cases[1];
  EXPECT_NEAR(*w.rod_pull_n, 3 * 277.07, 3e-2);
  EXPECT_NEAR(*w.rod_ratio, 3 * 277.07 / 84.3 / 235, 1e-5);
}

TEST(PurlinCheck, TheEndReactionsOfEachCase) {
  // Rn = qn L / 2 (negative: uplift); Rt = 3/16 qt L over one rod, 1/2 without, 2/15 with two.
  CheckInput in = hand_worked();
  const CheckResult r = check_purlin(in);
  EXPECT_NEAR(r.cases[0].rn, 328.3816 * 4.5 / 2, 1e-3);
  EXPECT_NEAR(r.cases[1].rn, -1142.6159 * 4.5 / 2, 1e-3);
  EXPECT_NEAR(r.cases[1].rt, 3.0 / 16 * 98.5145 * 4.5, 1e-3);
  for (const auto& [rods, k] : {std::pair{0, 1.0 / 2}, {2, 2.0 / 15}}) {
    in.bracing.sag_rods = rods;
    EXPECT_NEAR(check_purlin(in).cases[0].rt, k * 98.5145 * 4.5, 1e-3) << rods;
  }
}

TEST(PurlinCheck, TheSitesWindMakesASuctionAndAPressureCase) {
  struct Case {
    double slope;
    bool heavy;
    std::vector<std::string> checked, left_out;
  } cases[] = {
      {30, false, {"G", "G+S", "G+W-", "G+W+"}, {}},
      {3, false, {"G", "G+S", "G+W-"}, {}},  // a closed building below 10 degrees: no pressure case
      {30, true, {"G", "G+0.7S", "G+S", "G+W-", "G+W+", "G+0.35S+W-", "G+0.35S+W+"}, {}},
  };
  for (const Case& c : cases) {
    CheckInput in = hand_worked();
    in.slope = c.slope;
    in.loads.wind.reset();
    in.loads.wind_site = WindSite{32, Terrain::iii, 8, WindZone::ridge_end, Closure::closed, RoofForm::gable};
    in.loads.snow = 50;  // kg/m2
    in.loads.heavy_snow = c.heavy;
    const CheckResult r = check_purlin(in);
    std::vector<std::string> checked;
    for (const CaseCheck& k : r.cases) checked.push_back(k.name);
    EXPECT_EQ(checked, c.checked);
    EXPECT_TRUE(r.left_out.empty());
    ASSERT_TRUE(r.wind);
    if (c.slope != 30) continue;
    // qn = V cos + W S, with W from the site: -1655.7 and +249.1 N/m2 at slope 30.
    const CaseCheck& g = r.cases[0];
    const CaseCheck& suction = r.cases[c.heavy ? 3 : 2];
    const CaseCheck& pressure = r.cases[c.heavy ? 4 : 3];
    EXPECT_NEAR(suction.qn - g.qn, -1655.67, 0.01);
    EXPECT_NEAR(pressure.qn - g.qn, 249.06, 0.01);
    EXPECT_TRUE(suction.buckling);
    EXPECT_FALSE(pressure.buckling);
  }
}

TEST(PurlinCheck, TheSnowFromItsDepthCarriesTheRainOnSnowIncrease) {
  // D 30, R 20, slope 3, Lr 25: alpha 1.2285, 737.1 N/m2 of plan before mu_b.
  CheckInput in = hand_worked();
  in.slope = 3;
  in.loads.wind.reset();
  in.loads.snow_site = SnowSite{30, 20, 25.0, false};
  const CheckResult r = check_purlin(in);
  ASSERT_TRUE(r.snow);
  EXPECT_NEAR(r.snow->alpha, 1.2285, 5e-5);
  EXPECT_NEAR(*r.snow_load, 737.1, 0.05);
  const double cos = 1 / std::sqrt(1 + 0.03 * 0.03);
  EXPECT_NEAR(r.cases[1].v - r.cases[0].v, r.roof_shape * *r.snow_load * cos, 1e-9);
}

TEST(PurlinCheck, TheDesignSnowsDeflectionIsJudgedAgainstItsOwnLimit) {
  // C-100x50x20x2.3 over 5 m, G 10 and 60 kg/m2 of snow: G+S sags about L/140, past L/200.
  CheckInput in = hand_worked();
  in.section = *parse_designation("C-100x50x20x2.3");
  in.properties = properties_of(in.section);
  in.span_m = 5;
  in.slope = 0;
  in.loads.dead = 10;  // kg/m2
  in.loads.wind.reset();
  in.loads.snow = 60;
  const CheckResult judged = check_purlin(in);
  const CaseCheck& snow = judged.cases[1];
  ASSERT_EQ(snow.name, "G+S");
  ASSERT_TRUE(snow.deflection_ratio);
  EXPECT_NEAR(*snow.deflection_ratio, *snow.deflection_mm / 25, 1e-12);
  EXPECT_GT(*snow.deflection_ratio, 1);
  EXPECT_LT(snow.ratio, 1);  // the stress holds: the deflection alone fails it
  EXPECT_EQ(judged.governing_case, "G+S");
  EXPECT_EQ(judged.governing_check, GoverningCheck::deflection);
  EXPECT_FALSE(judged.ok);
  in.snow_limit = 100;
  EXPECT_NEAR(*check_purlin(in).cases[1].deflection_ratio, *snow.deflection_mm / 50, 1e-12);
  in.snow_limit.reset();  // for information only, as it was
  const CheckResult shown = check_purlin(in);
  EXPECT_FALSE(shown.cases[1].deflection_ratio);
  EXPECT_EQ(shown.snow_deflection_mm, snow.deflection_mm);
  EXPECT_TRUE(shown.ok);
}

TEST(PurlinCheck, TheRodsEffectiveAreasAndNoneForARodItDoesNotKnow) {
  EXPECT_EQ(rod_area_mm2("M12"), 84.3);
  EXPECT_EQ(rod_area_mm2("M16"), 157);
  EXPECT_EQ(rod_area_mm2("M20"), 0);
}

}  // namespace
}  // namespace purlin
