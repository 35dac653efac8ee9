#pragma once

#include <string>

/// The catalogue as `purlin sections` lists it, one function a format: each section with its
/// area, mass, Ix, Zx, Cy, Iy and Zy.
namespace purlin {

/// A line a section in 80 columns under a heading line, the figures as printed: the area to 4
/// significant figures, the rest to 3.
std::string catalogue_text();

/// The same figures as CSV (RFC 4180) under the header "section,area_cm2,...".
std::string catalogue_csv();

/// The figures unrounded, as one JSON array of objects.
std::string catalogue_json();

}  // namespace purlin
