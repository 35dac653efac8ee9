#pragma once

#include <optional>

/// The design snow load from the site's snow depth (the building order's snow article, art. 86),
/// with the rain-on-snow increase α of low-slope, long roofs outside the heavy-snow areas (Notice
/// 594 of 2007 as amended in 2018, in force from 2019-01-15). Loads in N/m2 of plan, angles in
/// degrees.
namespace purlin {

/// The depth of 1 m or more that makes a heavy-snow area (Notice 1455 of 2000), cm.
inline constexpr double heavy_snow_depth_cm = 100;
/// The least unit weight of snow, N/m2 per cm of depth.
inline constexpr double least_snow_unit = 20;

/// Sn = R·D per m2 of plan (Order, art. 86), R in N/m2 per cm, D in cm. Examples: R 20, D 30 -> 600;
/// R 30, D 150 -> 4500.
double snow_load(double unit, double depth_cm);

/// The depth that counts: where snow is cleared from roofs by custom, at most 100 cm (Order,
/// art. 86, the reduction posted on the building). Examples: 150 with removal -> 100; 80 with removal -> 80.
double counted_depth_cm(double depth_cm, bool snow_removal);

/// dr (Notice 594 of 2007 as amended in 2018), bilinear in Lr (clipped to 10 to 50 m) and θ (clipped to 2° to 15°) between 0.05 (Lr 10,
/// 2°), 0.14 (50, 2°), 0.01 (10, 15°) and 0.03 (50, 15°). Examples: Lr 25, θ 1.72° -> 0.08375;
/// Lr 30, θ 5.711° -> 0.07359.
double rain_on_snow_dr(double roof_length_m, double angle_deg);

/// α = max(1, 0.7 + √(dr/(μb·d))), d the depth in m (Notice 594 of 2007 as amended in 2018).
/// Examples: dr 0.08375, μb 0.99949, d 0.3 -> 1.2285; dr 0.07359, μb 0.99441, d 0.5 -> 1.0847.
double rain_on_snow_alpha(double dr, double mu_b, double depth_m);

/// Why the rain-on-snow increase applies or not, in the order the conditions are tried.
enum class RainOnSnow {
  applies,          // not a heavy-snow area, D ≥ 15 cm, θ ≤ 15°, Lr ≥ 10 m
  heavy_snow_area,  // the area's own rules hold
  shallow,          // D < 15 cm
  steep,            // θ > 15°
  short_roof,       // Lr < 10 m
  no_roof_length,   // the conditions but Lr hold, and Lr is not given: α cannot be decided
};

/// Whether α applies (Notice 594; never over purlins a concrete slab). Examples: D 30, θ 1.72°, Lr 25 -> applies; θ 16.7° -> steep; Lr 8 ->
/// short_roof.
RainOnSnow rain_on_snow(bool heavy_snow, double depth_cm, double angle_deg, std::optional<double> roof_length_m);

/// The snow of a site as the check uses it and the sheet shows it.
struct SnowFromDepth {
  double depth_cm = 0, counted_cm = 0;  // as given, and as counted
  double unit = least_snow_unit;        // R, N/m2 per cm
  double sn = 0;                        // R·D counted, N/m2 of plan
  RainOnSnow rain = RainOnSnow::applies;
  std::optional<double> dr;  // when α applies
  double alpha = 1;
  double load() const { return alpha * sn; }  // the design snow load, N/m2 of plan
};

struct SnowSite {
  double depth_cm = 0;
  double unit = least_snow_unit;
  std::optional<double> roof_length_m;
  bool snow_removal = false;  // where snow is cleared from roofs by custom
};

/// The snow of the site on a roof at `angle_deg` with roof-shape factor `mu_b`, in a heavy-snow
/// area or not. Examples: D 30, R 20, θ 1.72°, μb 0.99949, Lr 25: Sn 600, dr 0.08375, α 1.2285,
/// α·Sn 737.1; D 150, R 30, heavy snow, removal: Sn 3000 (100 cm counted), α 1.
SnowFromDepth snow_from_depth(const SnowSite& site, bool heavy_snow, double angle_deg, double mu_b);

}  // namespace purlin
