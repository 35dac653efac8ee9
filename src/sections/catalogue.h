#pragma once

#include <vector>

#include "sections/lip_channel.h"

/// The standard light-gauge lip channels: the catalogue the program chooses sections from.
namespace purlin {

/// Every section of the catalogue, largest web first, in the order the tables list them.
const std::vector<LipChannel>& lip_channel_catalogue();

/// True when `section` is one of the catalogue's, size for size.
bool in_catalogue(const LipChannel& section);

/// The order sections chosen from the catalogue are listed in: the lighter first, the same mass
/// by designation. `Chosen` holds a `section` and its `properties`.
template <typename Chosen>
bool lighter(const Chosen& a, const Chosen& b) {
  if (a.properties.mass_kg_m != b.properties.mass_kg_m) return a.properties.mass_kg_m < b.properties.mass_kg_m;
  return designation_of(a.section) < designation_of(b.section);
}

/// The same order for sections that keep their `designation`, compared as it was written once.
template <typename Chosen>
bool lighter_by_designation(const Chosen& a, const Chosen& b) {
  if (a.properties.mass_kg_m != b.properties.mass_kg_m) return a.properties.mass_kg_m < b.properties.mass_kg_m;
  return a.designation < b.designation;
}

}  // namespace purlin
