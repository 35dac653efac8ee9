#pragma once

#include <optional>

/// The wind pressure on roofing members (purlins, sheeting) from the site: the design wind speed,
/// the terrain, the building's height, the zone of the roof and whether the building is closed.
/// W = q̄·Ĉf, by the notice on the wind pressure of roofing materials (Notice 1458 of 2000), with
/// Er by the notice on wind pressure (Notice 1454 of 2000). Pressures in N/m2, angles in degrees.
namespace purlin {

/// The ground roughness categories of the site. IV takes III's values for roofing materials.
enum class Terrain { i, ii, iii, iv };
/// The zone of the roof the purlin lies in, as the notice's figure draws them.
enum class WindZone { general, edge, corner, ridge_end };
/// A closed building, or an open-type one (walls with a dominant opening). A roof without walls
/// (a canopy) is neither: its coefficients are another table, not covered here.
enum class Closure { closed, open };
enum class RoofForm { gable, mono };

/// The names the command line and the JSON give them: "I" to "IV"; "general", "edge", "corner",
/// "ridge-end"; "closed", "open"; "gable", "mono".
const char* terrain_name(Terrain terrain);
const char* zone_name(WindZone zone);
const char* closure_name(Closure closure);
const char* roof_name(RoofForm roof);

/// The site as the designer gives it.
struct WindSite {
  double v0 = 0;  // the design wind speed of the region, m/s (30 to 46)
  Terrain terrain = Terrain::iii;
  double height_m = 0;  // H: the mean of the building's height and its eaves' height
  WindZone zone = WindZone::general;
  Closure closure = Closure::closed;
  RoofForm roof = RoofForm::gable;
  struct Plan {
    double a_m, b_m;  // the sides of the building's plan
  };
  std::optional<Plan> plan;  // for the zones' widths on the sheet
};

/// One sign of the wind on the roofing: its coefficients and its pressure.
struct WindSign {
  double cpe = 0;  // Ĉpe, the peak external coefficient (for pressure Cpe·Gpe)
  double cpi = 0;  // Ĉpi, the internal one
  double cf = 0;   // Ĉf = Ĉpe − Ĉpi
  double w = 0;    // W = q̄·Ĉf, N/m2; negative: suction
  std::optional<double> cpe_0, gpe;  // with pressure: Cpe and the gust factor Gpe
};

/// Why the pressure case is there or not.
enum class PressureCase {
  checked,             // θ ≥ 10°: Ĉpe = Cpe·Gpe
  open_below_10,       // θ < 10°, an open building: Ĉpe = 0, Ĉf = +1.2 (the leeward opening alone)
  left_out_below_10,   // θ < 10°, a closed building: it cannot govern, and is left out
};

/// The wind on the roofing of a site, both signs.
struct WindOnRoofing {
  double er = 0;     // Er
  double q_bar = 0;  // q̄, N/m2
  WindSign suction;
  std::optional<WindSign> pressure;  // nothing: left out
  PressureCase pressure_case = PressureCase::checked;
  /// A gable of θ ≤ 10° takes the mono-pitch values: its ridge end is the edge's.
  bool gable_as_mono = false;
  std::optional<double> zone_a_m;  // a′ of the plan, when it is given
};

struct TerrainParameters {
  double zb, zg, alpha;  // m, m, the exponent
};

/// Zb, ZG and α of a terrain (Notice 1454; IV as III for roofing materials, Notice 1458): I 5,
/// 250, 0.10; II 5, 350, 0.15; III and IV 5, 450, 0.20. Examples: II -> 5 m, 350 m, 0.15;
/// IV -> 5 m, 450 m, 0.20.
TerrainParameters terrain_parameters(Terrain terrain);

/// Er = 1.7·(max(H, Zb)/ZG)^α (Notice 1454). Examples: III, H 10 -> 0.7940; III, H 8 -> 0.7593.
double wind_er(Terrain terrain, double height_m);

/// q̄ = 0.6·Er²·V0² (N/m2; Notice 1458). Examples: Er 0.79397, V0 34 -> 437.24; Er 0.75932, V0 32 -> 354.24.
double wind_q_bar(double er, double v0);

/// Ĉpe of suction (Notice 1458, its table for gable and mono-pitch roofs): general −2.5; edge
/// −3.2; corner −4.3 at θ ≤ 10°, −3.2 at θ ≥ 20°; ridge end of a gable −3.2 at θ ≤ 10°, −5.4 at
/// 20°, −3.2 at θ ≥ 30°; linear between. A gable of θ ≤ 10° takes the mono-pitch values, which
/// are these same figures (its ridge end −3.2, as its edge); a mono-pitch roof takes the one
/// table at every angle, its ridge-end zone (the high edge) included: the larger suction, where
/// the figure leaves the zone to the designer. Examples: corner at 16.699° -> −3.563; ridge end
/// at 16.699° -> −4.674.
double suction_cpe(WindZone zone, double angle_deg);

/// Cpe of pressure (Notice 1458, by the gable's table of Notice 1454): 0, 0.2, 0.4, 0.8 at 10°,
/// 30°, 45°, 90°, linear between, 0 below 10°.
/// Examples: 16.699° -> 0.06699; 60° -> 0.5333.
double pressure_cpe_0(double angle_deg);

/// Gpe of pressure by terrain and H (Notice 1458), linear from H ≤ 5 m to H ≥ 40 m: I 2.2 -> 1.9;
/// II 2.6 -> 2.1; III and IV 3.1 -> 2.3. Examples: III, H 8 -> 3.0314; I, H 40 -> 1.9.
double pressure_gpe(Terrain terrain, double height_m);

/// Ĉpi (Notice 1458): closed 0 with suction, −0.5 with pressure; open +1.5 with suction (an
/// opening windward), −1.2 with pressure (an opening leeward). Examples: closed, suction -> 0;
/// open, pressure -> −1.2.
double internal_cpi(Closure closure, bool suction);

/// W = q̄·Ĉf of both signs for a roof at `angle_deg` (Notice 1458). Examples: V0 34, III, H 10, θ 1.72°, closed:
/// q̄ 437.2, W− −1093.1 (general), −1880.1 (corner), no pressure case; V0 32, III, H 8, θ 16.699°,
/// closed: q̄ 354.2, W− −1655.7 (ridge end), W+ +249.1 (Ĉf 0.7031).
WindOnRoofing wind_on_roofing(const WindSite& site, double angle_deg);

/// The edge strips of the figure of Notice 1458: a′ = min(the plan's shorter side, 2H), at most 30 m;
/// the strips are 0.1a′ wide. Examples: plan 48 x 60, H 10 -> a′ 20; plan 80 x 100, H 20 -> 30.
double zone_length_a(double plan_short_m, double height_m);

}  // namespace purlin
