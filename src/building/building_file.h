#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/load_calculation.h"
#include "runtime/outcome.h"

/// A building file: the project, the site, the building, its roofs and its purlins, read from
/// TOML and checked key by key, so that every purlin it lists can be checked as `check` checks
/// one. Each key is an option of `check` with `_` for `-` (or a line of the document's title),
/// and nothing else is accepted.
namespace purlin {

/// Where a value stands in the file, for the messages of what is made of it later.
struct FilePlace {
  int line = 1;
  int column = 1;
};

/// [project]: what the document's cover and title block say.
struct BuildingProject {
  std::string name;      // required
  std::string site;      // the address, as text
  std::string designer;  // required
  std::string date;      // YYYY-MM-DD; today when the file gives none
  std::string note;
};

/// [site]: what the wind and the snow are worked from.
struct BuildingSite {
  std::optional<double> v0_m_s;          // 30 to 46, with terrain
  std::optional<std::string> terrain;    // I, II, III or IV, with v0
  std::optional<double> snow_depth_cm;   // above 0
  std::optional<double> snow_unit;       // N/m2 per cm of depth, 20 or more
  bool heavy_snow = false;
  bool snow_removal = false;
};

/// [building]: the shape the site's loads act on, and the units and steel of every check.
struct BuildingShape {
  std::optional<double> height_m;       // H, above 0 and at most 60
  std::string roof = "gable";           // gable or mono
  double slope = 0;                     // N: a rise of N in 100
  std::optional<double> roof_length_m;  // Lr, above 0
  std::string closure = "closed";       // closed or open
  std::optional<std::array<double, 2>> plan_m;  // its two sides, each above 0
  LoadUnits units = LoadUnits::kgf;
  std::optional<std::string> steel;     // SSC400; or a table's stress
  std::optional<double> stress;         // 1600 or 1400 kg/cm2 (156.9 or 137.3 N/mm2 under si)
};

/// One [[roof]]: a part of the roof with its own dead load, and the loads typed for it instead
/// of the site's.
struct BuildingRoof {
  std::string name;
  double dead = 0;                 // per m2 of roof surface, in the file's units
  bool snow_guards = false;
  std::optional<double> snow;      // per m2 of plan: replaces the site's snow on this roof
  std::optional<double> wind;      // normal to the roof, below 0 for suction: replaces the site's
  FilePlace place;
};

/// One [[purlin]], as `check` takes one.
struct BuildingPurlin {
  std::string mark;
  std::string roof;                   // the name of a [[roof]]
  std::optional<std::string> zone;    // general, edge, corner or ridge-end
  std::string section;                // a designation C-HxAxCxt, or "lightest"
  double span_m = 0;                  // 1 to 12
  double spacing_m = 1;               // above 0
  int sag_rods = 0;                   // 0, 1 or 2
  std::optional<std::string> rod;     // M12 or M16, with rods
  std::optional<int> purlins_per_rod; // 1 to 1000, with rods
  std::optional<double> lb_m;         // above 0, at most the span
  bool rods_brace_lower_flange = false;  // with rods; not with lb
  double limit = 200;                 // L/limit, above 0
  std::optional<double> snow_limit;   // L/snow_limit; nothing: the limit's
  bool snow_limit_none = false;       // snow_limit = "none": the snow's deflection for information
  bool no_self_weight = false;
  FilePlace place;
};

struct BuildingFile {
  BuildingProject project;
  BuildingSite site;
  BuildingShape building;
  std::vector<BuildingRoof> roofs;      // one or more, in the file's order
  std::vector<BuildingPurlin> purlins;  // one or more, in the file's order
};

/// The building file of `bytes`, or the one line that says what is wrong with it, as
/// "NAME:LINE:COLUMN: what is wrong, and what is allowed" (`name` as the user gave it; lines
/// and columns from 1, columns in characters). `today` (YYYY-MM-DD) is the date when the file
/// gives none.
Outcome<BuildingFile> parse_building_file(std::string_view bytes, std::string_view name, std::string_view today);

/// The building file at `path`, read whole, or what is wrong with it (a file that cannot be
/// read is "PATH: cannot read: why").
Outcome<BuildingFile> read_building_file(const std::string& path, std::string_view today);

/// Today's local date, YYYY-MM-DD.
std::string today_text();

/// The one [[roof]] named `name`; the file names none that is not there.
const BuildingRoof& roof_of(const BuildingFile& file, const BuildingPurlin& purlin);

}  // namespace purlin
