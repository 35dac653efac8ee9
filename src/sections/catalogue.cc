/*
 * Keeps the standard sizes as a compact table of shapes and expands it into one section per
 * thickness. The expansion runs once, on the first request for the catalogue, and the membership
 * test walks that same list.
 */
#include "sections/catalogue.h"

#include <initializer_list>

namespace purlin {
namespace {

/// One shape of web, flange and lip, and the thicknesses it is made in (mm).
struct Shape {
  double height, flange, lip;
  // Refers to its numbers without owning them; they last as long as `shapes` because that array is
  // a namespace-scope constant.
  std::initializer_list<double> thicknesses;
};

// The data, kept here and nowhere else.
const Shape shapes[] = {
    {250, 75, 25, {4.5, 4.0}},
    {250, 75, 20, {4.5, 4.0}},
    {200, 75, 25, {4.5, 4.0, 3.2}},
    {200, 75, 20, {4.5, 4.0, 3.2}},
    {175, 50, 20, {3.2, 2.3}},
    {150, 75, 25, {4.5, 4.0, 3.2}},
    {150, 75, 20, {4.5, 4.0, 3.2, 2.3}},
    {150, 65, 20, {4.5, 4.0, 3.2, 2.3}},
    {150, 50, 20, {4.5, 4.0, 3.2, 2.3}},
    {125, 50, 20, {4.5, 4.0, 3.2, 2.3}},
    {120, 60, 25, {3.2, 2.3}},
    {120, 60, 20, {4.5, 4.0, 3.2, 2.3}},
    {100, 50, 20, {3.2, 2.3, 1.6}},
    {75, 45, 15, {2.3, 1.6}},
    {60, 30, 10, {2.3, 1.6}},
};

std::vector<LipChannel> every_section() {
  std::vector<LipChannel> sections;
  // The table's order carries over: the first row gives 250x75x25x4.5, then 250x75x25x4.0.
  for (const Shape& shape : shapes)
    for (double t : shape.thicknesses) sections.push_back({shape.height, shape.flange, shape.lip, t});
  return sections;
}

}  // namespace

const std::vector<LipChannel>& lip_channel_catalogue() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<LipChannel> sections = every_section();
  return sections;
}

bool in_catalogue(const LipChannel& section) {
  // The four sizes are compared exactly, with no tolerance: 2.31 does not match 2.3.
  for (const LipChannel& c : lip_channel_catalogue())
    if (c.height == section.height && c.flange == section.flange && c.lip == section.lip &&
        c.thickness == section.thickness)
      return true;
  return false;
}

}  // namespace purlin
