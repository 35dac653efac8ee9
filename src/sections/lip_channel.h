#pragma once

#include <string>
#include <string_view>

#include "runtime/outcome.h"

/// Light-gauge lip channels, the usual purlin sections, by their designation C-H×A×C×t (mm):
/// their section properties computed from the geometry as the standard tables compute them.
namespace purlin {

/// A lip channel's sizes in mm: web height, flange width, lip length, thickness.
struct LipChannel {
  double height = 0;
  double flange = 0;
  double lip = 0;
  double thickness = 0;
};

/// The properties as the standard tables print them: the area to 4 significant figures; Ix,
/// Zx, the mass (0.785 kg/m for each cm2), Cy, Iy, Zy and iy to 3.
struct SectionProperties {
  double area_cm2 = 0;
  double mass_kg_m = 0;
  double ix_cm4 = 0;
  double zx_cm3 = 0;
  double cy_cm = 0;        // the centroid's distance from the back of the web
  double iy_cm4 = 0;       // about the centroidal axis parallel to the web
  double zy_cm3 = 0;       // Iy / (A - Cy), at the lips: the smaller modulus
  double radius_y_cm = 0;  // iy = sqrt(Iy / area)
};

/// The area of one flange plate, A x t (mm2): the compressed flange of the lateral buckling
/// formula. Example: C-100x50x20x2.3 -> 115.
double flange_area_mm2(const LipChannel& section);

/// Reads a designation such as "C-100x50x20x2.3" (or with ×); refuses one that cannot be a lip
/// channel: malformed, a size of zero or less, or corners that do not fit (every corner bends
/// with an inner radius of t and an outer one of 2t, so the web and the flanges need 4t, the
/// lips 2t, and the two lips must not meet), or whose section properties are not all finite
/// numbers above 0 (sizes of hundreds of digits, or so small that a property rounds to 0).
Outcome<LipChannel> parse_designation(std::string_view text);

/// The designation, "C-100x50x20x2.3".
std::string designation_of(const LipChannel& section);

/// Each flat plate of thickness t and each of the four corners a quarter annulus (radii t and
/// 2t): the summed area, Ix about the strong axis, Zx = Ix / (H/2); the centroid's distance Cy
/// from the back of the web, Iy about the axis through it parallel to the web, Zy = Iy / (A - Cy)
/// and iy = sqrt(Iy / area); each from the unrounded figures, then rounded as printed.
/// Example: C-100x50x20x2.3 -> 5.172 cm2, 4.06 kg/m, Ix 80.7 cm4, Zx 16.1 cm3, Cy 1.86 cm,
/// Iy 19.0 cm4, Zy 6.06 cm3, iy 1.92 cm.
SectionProperties properties_of(const LipChannel& section);

/// `value` rounded to `figures` significant figures, halves away from zero: 806.92, 3 -> 807.
double round_significant(double value, int figures);

/// `value` written with `figures` significant figures, trailing zeros kept: 10, 4 -> "10.00".
std::string significant_text(double value, int figures);

}  // namespace purlin
