#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/load_calculation.h"
#include "sections/lip_channel.h"
#include "site_loads/snow_from_depth.h"
#include "site_loads/wind_on_roofing.h"

/// One purlin checked on a real roof, as its calculation sheet shows it: the load cases of the
/// building law, bending about both axes with sag rods, lateral buckling of the compressed lower
/// flange under wind suction, deflection, and the sag rods' pull. Computed in N and mm, in double
/// precision; every figure from the formula named above the function that applies it.
namespace purlin {

/// The roof's loads per m2 as they were given, in the units of the check's input (kg/m2 or
/// N/m2): the check converts them to N/m2. Each of snow and wind is typed as a load, or given by
/// the site in its own units (at most one of the two ways each), from which the check derives it.
struct RoofLoads {
  double dead = 0;              // G: roofing and its supports, on the roof surface
  std::optional<double> snow;   // Sn: the site's design snow load on the horizontal projection
  std::optional<SnowSite> snow_site;  // or the snow from its depth, with rain on snow
  std::optional<double> wind;   // P: normal to the roof for the purlin's zone; negative: suction
  std::optional<WindSite> wind_site;  // or the wind on roofing members, both signs
  /// The site's wind and snow as a whole building works them once, for all its purlins;
  /// nothing: derived from wind_site and snow_site here. Either way the same figures.
  std::optional<WindOnRoofing> wind_worked;
  std::optional<SnowFromDepth> snow_worked;
  bool heavy_snow = false;      // a heavy-snow area: the cases with 0.7S and 0.35S + W
  bool snow_guards = false;     // the roof-shape factor is then 1
};

/// How the purlin is held between its supports.
struct Bracing {
  int sag_rods = 0;  // 0; 1 at mid-span; 2 at the thirds
  /// The length lb over which the lower flange is held by nothing sideways: the span (rods fixed
  /// near the upper flange do not hold it), the span over rods + 1 (rods fixed near the lower
  /// flange and anchored), or as given.
  enum class Unbraced { span, between_rods, given } unbraced = Unbraced::span;
  double lb_m = 0;  // with Unbraced::given
  /// The rod checked, by its effective area: M12 (84.3 mm2) or M16 (157 mm2); nothing: the
  /// rod's pull is shown, not checked.
  std::optional<std::string> rod;
  int purlins_per_rod = 1;  // the purlins whose pull one rod collects up to its anchorage
};

struct CheckInput {
  LipChannel section;
  SectionProperties properties;  // as printed: the check uses the rounded figures
  double span_m = 0;
  double spacing_m = 1;  // along the slope
  double slope = 0;      // the slope number: a rise of `slope` in 100
  RoofLoads loads;
  Bracing bracing;
  /// The long-term allowable stress of a table in kg/cm2 (1600 or 1400; short-term 1.5 times);
  /// nothing: the steel SSC400, F = 235 N/mm2.
  std::optional<double> table_stress;
  double limit = 200;  // deflection: L/limit
  /// The deflection under G+S judged against L/snow_limit (the command line's default is the
  /// limit); nothing: shown for information only.
  std::optional<double> snow_limit = 200;
  bool self_weight = true;
  std::string designation;            // as typed, in code page 932: the sheet's name and the printout's title
  std::string designation_utf8;       // the same in UTF-8: the JSON's
  LoadUnits units = LoadUnits::kgf;   // of the loads given, and of what the check is written in
};

enum class Term { long_term, short_term };

/// One load case, checked.
struct CaseCheck {
  /// "G", "G+S", "G+W", "G+0.7S", "G+0.35S+W"; with the site's wind "G+W-", "G+W+",
  /// "G+0.35S+W-", "G+0.35S+W+"
  std::string name;
  Term term = Term::long_term;
  double v = 0, qn = 0, qt = 0;                  // N/m of purlin
  double mx = 0, my = 0;                         // N mm
  double sigma_x = 0, sigma_y = 0, fb = 0, ft = 0;  // N/mm2
  double ratio = 0;                              // sigma_x / fb + sigma_y / ft
  bool buckling = false;                         // qn < 0: fb from the lateral buckling formula
  /// Long-term cases and G+S (its ratio when it is judged); the weak axis's without rods.
  std::optional<double> deflection_mm, deflection_ratio;
  std::optional<double> weak_deflection_mm, weak_deflection_ratio;
  double rn = 0, rt = 0;  // the end reactions normal to the roof (negative: uplift) and along it, N
  std::optional<double> rod_pull_n;   // the pull on one rod, from all the purlins it collects
  std::optional<double> rod_stress, rod_ft, rod_ratio;  // with a rod to check (N/mm2)
};

/// The loads a case needs that the roof has not.
enum class MissingLoad { snow, wind, snow_and_wind };
/// What the largest ratio of a check is of.
enum class GoverningCheck { stress, deflection, weak_axis_deflection, rod };

/// Their words, as the JSON and the listings give them: "snow", "wind", "snow and wind";
/// "stress", "deflection", "weak-axis deflection", "rod".
std::string_view name_of(MissingLoad missing);
std::string_view name_of(GoverningCheck check);

/// A case the law names whose load is not there.
struct CaseLeftOut {
  std::string name;
  MissingLoad missing = MissingLoad::snow;
  Term term = Term::long_term;
};

struct CheckResult {
  double angle_deg = 0, cos_angle = 1, sin_angle = 0;
  double roof_shape = 1;       // mu_b
  double own_weight = 0;       // N/m of purlin
  double ft_long = 0, ft_short = 0;           // N/mm2
  double lb_mm = 0, lb_h_over_af = 0;         // the lateral buckling length and lb h / Af
  double fb_long = 0, fb_short = 0;           // under suction, N/mm2
  double deflection_limit_mm = 0;
  std::optional<double> snow_deflection_limit_mm;  // when G+S is judged
  std::optional<WindOnRoofing> wind;    // the site's wind, derived
  std::optional<SnowFromDepth> snow;    // the site's snow, derived
  std::optional<double> snow_load;      // the Sn the cases use (alpha included), N/m2 of plan
  // The largest deflection of the long-term cases (strong axis), and the largest ratio of a
  // deflection to its limit (either axis, the design snow's included); 0 when none is judged.
  double max_deflection_mm = 0, max_deflection_ratio = 0;
  std::vector<CaseCheck> cases;
  std::vector<CaseLeftOut> left_out;
  std::optional<double> snow_deflection_mm;   // G+S
  double max_ratio = 0;
  std::string governing_case;
  GoverningCheck governing_check = GoverningCheck::stress;
  bool ok = true;               // every ratio is at most 1
};

/// Modulus of elasticity of the sheet, N/mm2.
inline constexpr double steel_e = 205000;
/// F of SSC400 (JIS G 3350) and of the rods' SS400, N/mm2.
inline constexpr double steel_f = 235;
/// F over the long-term allowable stress; the short-term one is F.
inline constexpr double long_term_factor = 1.5;
/// Lateral buckling of channels: fb = 89 000 / (lb h / Af), N/mm2.
inline constexpr double buckling_constant = 89000;

/// The bending moment's divisor about the weak axis: w L^2 / 8 over the span, w L^2 / 32 with
/// one rod at mid-span, w L^2 / 90 with two at the thirds.
double weak_moment_divisor(int rods);
/// The share of a purlin's load along the roof that one rod takes: 0.625 w L (one rod at
/// mid-span), 0.367 w L (each of two at the thirds, 11/30).
double rod_share(int rods);
/// The end reaction along the roof over qt L: Rt = k qt L with k = 1/2 without rods, 3/16 with one
/// at mid-span and 2/15 with two at the thirds (the end support of a beam continuous over rods
/// anchored, as the weak axis's moments take it). Examples: 1 rod, qt 100 N/m, L 5 m -> 93.75 N;
/// 2 rods -> 66.67 N.
double end_reaction_share(int rods);
/// The allowable stress of a rod's SS400 in the term, N/mm2.
double rod_allowable(Term term);
/// The effective area of a sag rod, mm2; 0 for a size the check does not know.
double rod_area_mm2(const std::string& rod);

/// The roof's angle in degrees, atan(slope / 100). Examples: slope 30 -> 16.699; slope 100 -> 45.
double roof_angle_deg(double slope);

/// The roof-shape factor of snow: sqrt(cos 1.5 theta) for theta <= 60 degrees, 0 beyond (1 with
/// snow guards), theta = atan(slope / 100). Examples: slope 0 -> 1, slope 100 (45 degrees) ->
/// 0.6186, slope 200 (63.4 degrees) -> 0.
double roof_shape_factor(double slope, bool snow_guards);

/// What the check does not cover, said where it is read.
inline constexpr std::string_view check_not_covered =
    "Not checked: connections and bolts under the uplift reaction, local buckling of slender plates "
    "(the width-thickness ratios are given for the engineer's judgement), continuous or lapped purlins.";
/// The same in Japanese (code page 932), in two lines that fit the sheet's 80 columns; the
/// width-thickness ratios stand on the sheet with their note beside them.
inline constexpr std::string_view check_not_covered_japanese[] = {
    "検定していないもの：接合部とボルト（吹上げ時の反力）、薄板の局部座屈、",
    "連続ばり・重ねばり"};

/// Checks the purlin in every case its loads make; the site's wind and snow are derived first.
/// Example: C-150x50x20x2.3 over 4.5 m, 1 m
/// apart, slope 30, G 30 kg/m2, P -150 kg/m2, one rod: G+W governs with 4.583, by lateral
/// buckling (fb 22.7 N/mm2 short-term).
CheckResult check_purlin(const CheckInput& input);

}  // namespace purlin
