#pragma once

#include <string>
#include <vector>

#include "building/building_file.h"

/// A purlin of a building file as `check` takes it: the options its keys stand for.
namespace purlin {

/// The options (each followed by its value, when it takes one) that check `purlin` as the file
/// describes it, as they would be typed: its section (none for "lightest", which `select
/// --dead` takes the same options to choose), span, spacing, the building's slope, units and
/// steel, its roof's dead load, and the site's wind and snow, or in their place the loads its
/// roof types (never both, which check refuses). A number is written as short as it reads back
/// to the same value, without an exponent, as the command line reads numbers: 4.5, 0.9, 34,
/// 1000000.
/// Example: a purlin P1 of C-150x50x20x2.3 over 4.5 m on a roof of 30 kg/m2 at slope 3 ->
/// --section C-150x50x20x2.3 --span 4.5 --spacing 1 --slope 3 --dead 30 --sag-rods 0 --limit 200 --units kgf
std::vector<std::string> check_arguments(const BuildingFile& file, const BuildingPurlin& purlin);

}  // namespace purlin
