#include "check/check_selection.h"

#include <algorithm>

#include "sections/catalogue.h"

namespace purlin {

std::vector<CheckedSection> sections_that_hold(CheckInput roof) {
  std::vector<CheckedSection> holding;
  for (const LipChannel& section : lip_channel_catalogue()) {
    roof.section = section;
    roof.properties = properties_of(section);
    CheckResult result = check_purlin(roof);
    if (result.ok) holding.push_back({section, roof.properties, std::move(result)});
  }
  std::sort(holding.begin(), holding.end(), lighter<CheckedSection>);
  return holding;
}

}  // namespace purlin
