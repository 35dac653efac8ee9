#include "sections/lip_channel.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

namespace purlin {
namespace {

/// The next size of a designation, after its separator; false when there is none to read.
bool read_size(std::string_view& text, double& size) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, size, std::chars_format::fixed);
  // Read, it has taken one character at least. It also takes "nan" and "inf", which are no sizes.
  if (error != std::errc() || !std::isfinite(size)) return false;
  text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
  return true;
}

/// Drops the separator between two sizes: "x", "X" or "×".
bool read_separator(std::string_view& text) {
  // × in UTF-8 and in Shift-JIS, as a terminal of either kind types it.
  for (std::string_view mark : {"x", "X", "\xc3\x97", "\x81\x7e"}) {
    if (text.starts_with(mark)) {
      text.remove_prefix(mark.size());
      return true;
    }
  }
  return false;
}

std::string size_text(double size) {
  char digits[32];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, size);
  return std::string(digits, end);
}

using Exact = long double;

/// A plate's area and its second moment about the strong axis: width along x, height along y,
/// centred at `y` (mm).
struct Part {
  Exact area;
  Exact ix;
};

Part plate(Exact width, Exact height, Exact y) {
  Exact area = width * height;
  return {area, width * height * height * height / 12 + area * y * y};
}

/// A corner, a quarter annulus of radii t and 2t: its area, its second moment about an axis
/// through its centre of curvature along either straight edge, and its centroid's distance
/// from that axis (mm). Both axes' corners are made of it.
struct QuarterAnnulus {
  Exact area;
  Exact about_centre;
  Exact offset;
};

QuarterAnnulus quarter_annulus(Exact t) {
  const Exact pi = std::numbers::pi_v<long double>;
  Exact r = t, outer = 2 * t;
  return {pi * (outer * outer - r * r) / 4, pi * (outer * outer * outer * outer - r * r * r * r) / 16,
          4 * (outer * outer * outer - r * r * r) / (3 * pi * (outer * outer - r * r))};
}

/// A corner whose centre is `y` from the axis, bending away from it.
Part corner(Exact t, Exact y) {
  const auto [area, about_centre, offset] = quarter_annulus(t);
  // From the centre's axis to the strong axis, through the centroid: I + A((y + e)^2 - e^2).
  return {area, about_centre + area * (y * y + 2 * y * offset)};
}

/// A part's area, its centroid's distance x from the back of the web, and its second moment
/// about its own centroidal axis parallel to the web (mm).
struct WeakPart {
  Exact area;
  Exact x;
  Exact own_iy;
};

WeakPart weak_plate(Exact width_along_x, Exact height, Exact x) {
  return {width_along_x * height, x, height * width_along_x * width_along_x * width_along_x / 12};
}

/// A corner whose centre of curvature stands at `centre` and which bulges toward x = 0
/// (`toward_web`) or away from it.
WeakPart weak_corner(Exact t, Exact centre, bool toward_web) {
  const auto [area, about_centre, offset] = quarter_annulus(t);
  return {area, toward_web ? centre - offset : centre + offset, about_centre - area * offset * offset};
}

/// Cy and Iy (mm, mm4) from the parts of the section.
std::pair<Exact, Exact> weak_axis_of(const LipChannel& c) {
  const Exact h = c.height, a = c.flange, lip = c.lip, t = c.thickness;
  const WeakPart parts[] = {
      weak_plate(t, h - 4 * t, t / 2),                   // the web
      weak_plate(a - 4 * t, t, a / 2),                   // each flange
      weak_plate(t, lip - 2 * t, a - t / 2),             // each lip
      weak_corner(t, 2 * t, true),                       // each corner of the web
      weak_corner(t, a - 2 * t, false),                  // each corner of a lip
  };
  const int counts[] = {1, 2, 2, 2, 2};
  Exact area = 0, moment = 0;
  for (int i = 0; i < 5; ++i) {
    area += counts[i] * parts[i].area;
    moment += counts[i] * parts[i].area * parts[i].x;
  }
  const Exact cy = moment / area;
  Exact iy = 0;
  for (int i = 0; i < 5; ++i)
    iy += counts[i] * (parts[i].own_iy + parts[i].area * (parts[i].x - cy) * (parts[i].x - cy));
  return {cy, iy};
}

/// True when every property is a finite number above 0: sizes of hundreds of digits give Ix
/// beyond a double, and sizes too small give properties that round to 0 or to no number.
bool properties_are_numbers(const SectionProperties& p) {
  for (double figure : {p.area_cm2, p.mass_kg_m, p.ix_cm4, p.zx_cm3, p.cy_cm, p.iy_cm4, p.zy_cm3, p.radius_y_cm})
    if (!(std::isfinite(figure) && figure > 0)) return false;
  return true;
}

}  // namespace

double flange_area_mm2(const LipChannel& section) { return section.flange * section.thickness; }

Outcome<LipChannel> parse_designation(std::string_view text) {
  const std::string given(text);
  auto malformed = [&] {
    return Failure{"'" + given + "' is no lip channel: it is written C-HxAxCxt, sizes in mm"};
  };
  // The letters read the same in either case: c-150x50x20x2.3, C-150X50X20X2.3.
  if (!text.starts_with("C-") && !text.starts_with("c-")) return malformed();
  text.remove_prefix(2);
  double sizes[4];
  for (int i = 0; i < 4; ++i) {
    if ((i > 0 && !read_separator(text)) || !read_size(text, sizes[i])) return malformed();
  }
  if (!text.empty()) return malformed();
  LipChannel c{sizes[0], sizes[1], sizes[2], sizes[3]};
  if (!(c.height > 0 && c.flange > 0 && c.lip > 0 && c.thickness > 0))
    return Failure{"'" + given + "' is no lip channel: every size must be above 0"};
  const double t = c.thickness;
  if (c.height < 4 * t || c.flange < 4 * t || c.lip < 2 * t || 2 * c.lip >= c.height)
    return Failure{"'" + given + "' is no lip channel: its corners (radii t and 2t) do not fit; "
                   "the web and the flanges need 4t, the lips 2t, and the lips must not meet"};
  if (!properties_are_numbers(properties_of(c)))
    return Failure{"'" + given + "' is no lip channel: its section properties are beyond the numbers "
                   "the program computes (sizes in mm, such as C-100x50x20x2.3)"};
  return c;
}

std::string designation_of(const LipChannel& c) {
  // The thickness keeps its tenths, as the tables write it: 4.0, not 4.
  std::string t = size_text(c.thickness);
  if (t.find('.') == std::string::npos) t += ".0";
  return "C-" + size_text(c.height) + "x" + size_text(c.flange) + "x" + size_text(c.lip) + "x" + t;
}

SectionProperties properties_of(const LipChannel& c) {
  const Exact h = c.height, a = c.flange, lip = c.lip, t = c.thickness;
  const Exact outer_fibre = h / 2;
  const Exact corner_centre = outer_fibre - 2 * t;
  const Part parts[] = {
      plate(t, h - 4 * t, 0),                                        // the web
      plate(a - 4 * t, t, outer_fibre - t / 2),                      // each flange
      plate(t, lip - 2 * t, outer_fibre - 2 * t - (lip - 2 * t) / 2),  // each lip
      corner(t, corner_centre),                                      // each corner
  };
  const int counts[] = {1, 2, 2, 4};
  Exact area = 0, ix = 0;
  for (int i = 0; i < 4; ++i) {
    area += counts[i] * parts[i].area;
    ix += counts[i] * parts[i].ix;
  }
  const double area_cm2 = static_cast<double>(area / 100);
  const double ix_cm4 = static_cast<double>(ix / 10000);
  const double zx_cm3 = static_cast<double>(ix / 1000 / outer_fibre);
  const double rounded_area = round_significant(area_cm2, 4);
  const auto [cy, iy] = weak_axis_of(c);
  SectionProperties p;
  p.area_cm2 = rounded_area;
  p.mass_kg_m = round_significant(0.785 * rounded_area, 3);
  p.ix_cm4 = round_significant(ix_cm4, 3);
  p.zx_cm3 = round_significant(zx_cm3, 3);
  p.cy_cm = round_significant(static_cast<double>(cy / 10), 3);
  p.iy_cm4 = round_significant(static_cast<double>(iy / 10000), 3);
  p.zy_cm3 = round_significant(static_cast<double>(iy / (a - cy) / 1000), 3);
  p.radius_y_cm = round_significant(static_cast<double>(std::sqrt(iy / area) / 10), 3);
  return p;
}

double round_significant(double value, int figures) {
  if (value == 0 || !std::isfinite(value)) return value;
  int decimals = figures - 1 - static_cast<int>(std::floor(std::log10(std::fabs(value))));
  double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

std::string significant_text(double value, int figures) {
  int decimals = value == 0 ? figures - 1
                            : figures - 1 - static_cast<int>(std::floor(std::log10(std::fabs(value))));
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 0 : decimals, value);
  return text;
}

}  // namespace purlin
