// The check of one purlin: the roof-shape factor, the load cases the loads make, and one case
// worked by hand through every step (tests/reference/check_model.py checks hundreds more against
// an independent model).
#include "check/purlin_check.h"

#include <gtest/gtest.h>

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

TEST(PurlinCheck, TheRodsEffectiveAreasAndNoneForARodItDoesNotKnow) {
  EXPECT_EQ(rod_area_mm2("M12"), 84.3);
  EXPECT_EQ(rod_area_mm2("M16"), 157);
  EXPECT_EQ(rod_area_mm2("M20"), 0);
}

}  // namespace
}  // namespace purlin
