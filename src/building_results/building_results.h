#pragma once

#include <optional>
#include <string>
#include <vector>

#include "building/building_file.h"
#include "check/purlin_check.h"

/// A building's purlins checked together: the site's wind worked once for each zone a purlin
/// lies in and its snow once for each roof, every purlin checked with them, and the results as
/// the building's JSON and its text.
namespace purlin {

/// The site's wind on one zone of the roof, worked once for every purlin in that zone.
struct WorkedWind {
  WindSite site;
  WindOnRoofing wind;
};

/// The site's snow on one roof (its snow guards decide μb), worked once for its purlins.
struct WorkedSnow {
  std::string roof;
  double mu_b = 1;
  SnowFromDepth snow;
};

struct BuildingConditions {
  std::vector<WorkedWind> winds;  // in the order the file's purlins first name their zones
  std::vector<WorkedSnow> snows;  // in the file's order of the roofs that take the site's snow
};

/// One purlin of the file, as it was checked.
struct CheckedPurlin {
  const BuildingPurlin* purlin = nullptr;
  CheckInput input;
  CheckResult result;
};

struct BuildingResults {
  BuildingConditions conditions;
  std::vector<CheckedPurlin> purlins;  // the file's order
  bool ok = true;                      // every purlin passes
};

/// Checks `inputs`, the file's purlins in its order as `check` reads them: the site's loads are
/// worked once from the first purlin of each zone and roof, and every purlin takes them from
/// there.
BuildingResults check_building(const BuildingFile& file, std::vector<CheckInput> inputs);

/// The building as one JSON object: project, site, building (with its roofs), conditions (the
/// wind for each zone used and the snow for each roof), purlins (each `mark`, `zone`, then what
/// `check --format json` gives for it) and ok.
std::string building_json(const BuildingFile& file, const BuildingResults& results);

/// The marks of the purlins that fail, "P2, P3"; empty when every one passes.
std::string failing_marks(const BuildingResults& results);

/// The building as text records (code page 932): the project, the summary a purlin a line, then
/// every purlin's calculation sheet from a new page, headed by its mark and zone.
std::string building_text(const BuildingFile& file, const BuildingResults& results);

}  // namespace purlin
