#pragma once

#include <string>

#include "support/utf8_text.h"

/// The building file the building room's tests start from.
namespace purlin::testing {

// A warehouse with every table and every key; each bad file of the tests is this one with one change.
inline const std::string warehouse = testing::u8(u8R"([project]
name = "倉庫新築工事"
site = "新潟県長岡市"
designer = "山田太郎"
date = 2026-12-21
note = "母屋の検討"

[site]
v0 = 34
terrain = "III"
snow_depth = 30
snow_unit = 20

[building]
height = 10
roof = "gable"
slope = 3
roof_length = 25
closure = "closed"
plan = [48, 60]
units = "si"

[[roof]]
name = "main"
dead = 300

[[roof]]
name = "canopy"
dead = 200
wind = -1500
snow_guards = true

[[purlin]]
mark = "P1"
roof = "main"
zone = "general"
section = "C-150x50x20x2.3"
span = 4.5
sag_rods = 1

[[purlin]]
mark = "P2"
roof = "main"
zone = "edge"
section = "lightest"
span = 6
spacing = 0.9
sag_rods = 2
rod = "M12"
purlins_per_rod = 3
rods_brace_lower_flange = true
limit = 300
snow_limit = "none"
no_self_weight = true

[[purlin]]
mark = "P3"
roof = "canopy"
section = "C-100x50x20x2.3"
span = 3
lb = 1.5
snow_limit = 150
)");

}  // namespace purlin::testing
