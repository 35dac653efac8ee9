/*
 * Writes the whole catalogue in three formats, walking the sections in catalogue order and
 * computing each one's properties afresh. The text and CSV forms share one list of printed
 * figures, so they agree digit for digit, while the JSON form stores the numbers themselves.
 */
#include "sections/catalogue_listing.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <vector>

#include "sections/catalogue.h"
#include "sections/lip_channel.h"

namespace purlin {
namespace {

/// One section's figures as printed: the area to 4 significant figures, the rest to 3.
std::vector<std::string> printed_figures(const SectionProperties& p) {
  // This order must match the headings of both the text and the CSV listing, which are written out
  // separately.
  return {significant_text(p.area_cm2, 4), significant_text(p.mass_kg_m, 3), significant_text(p.ix_cm4, 3),
          significant_text(p.zx_cm3, 3),  significant_text(p.cy_cm, 3),     significant_text(p.iy_cm4, 3),
          significant_text(p.zy_cm3, 3)};
}

/// A line of the text listing: the designation, then each figure right-justified, in 80 columns.
std::string text_line(const std::vector<std::string>& fields) {
  char line[128];
  // Takes exactly eight fields. The widths and the seven spaces between them come to 71 columns; a
  // width is a minimum, so a longer field pushes the rest to the right.
  std::snprintf(line, sizeof line, "%-17s %7s %6s %7s %7s %6s %7s %7s\n", fields[0].c_str(), fields[1].c_str(),
                fields[2].c_str(), fields[3].c_str(), fields[4].c_str(), fields[5].c_str(), fields[6].c_str(),
                fields[7].c_str());
  return line;
}

}  // namespace

std::string catalogue_text() {
  // The heading goes through the same formatter as the rows, which keeps the columns aligned.
  std::string out = text_line({"section", "A cm2", "kg/m", "Ix cm4", "Zx cm3", "Cy cm", "Iy cm4", "Zy cm3"});
  for (const LipChannel& section : lip_channel_catalogue()) {
    std::vector<std::string> fields = printed_figures(properties_of(section));
    fields.insert(fields.begin(), designation_of(section));
    out += text_line(fields);
  }
  return out;
}

std::string catalogue_csv() {
  std::string out = "section,area_cm2,mass_kg_m,ix_cm4,zx_cm3,cy_cm,iy_cm4,zy_cm3\r\n";
  for (const LipChannel& section : lip_channel_catalogue()) {
    out += designation_of(section);
    // No quoting is needed: neither a designation nor a figure contains a comma, a quote or a line
    // break.
    for (const std::string& figure : printed_figures(properties_of(section))) out += "," + figure;
    out += "\r\n";
  }
  return out;
}

std::string catalogue_json() {
  // The ordered type keeps the keys as inserted; the plain json type would sort them by name.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const LipChannel& section : lip_channel_catalogue()) {
    const SectionProperties p = properties_of(section);
    // Numbers rather than text, so trailing zeros are not kept as they are in the other two
    // formats.
    list.push_back({{"section", designation_of(section)}, {"area_cm2", p.area_cm2}, {"mass_kg_m", p.mass_kg_m},
                    {"ix_cm4", p.ix_cm4}, {"zx_cm3", p.zx_cm3}, {"cy_cm", p.cy_cm},
                    {"iy_cm4", p.iy_cm4}, {"zy_cm3", p.zy_cm3}});
  }
  return list.dump(2) + "\n";
}

}  // namespace purlin
