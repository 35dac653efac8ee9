#include "command_line/sections_command.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>

#include "command_line/option_values.h"
#include "runtime/fd_write.h"
#include "sections/catalogue.h"
#include "sections/lip_channel.h"

namespace purlin {
namespace {

std::string catalogue_text(const std::string& format) {
  std::string out;
  if (format == "csv") {
    out = "section,area_cm2,mass_kg_m,ix_cm4,zx_cm3\r\n";
  } else if (format == "text") {
    out = "section              A (cm2)  mass (kg/m)  Ix (cm4)  Zx (cm3)\n";
  }
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const LipChannel& section : lip_channel_catalogue()) {
    const SectionProperties p = properties_of(section);
    const std::string name = designation_of(section);
    const std::string a = significant_text(p.area_cm2, 4), m = significant_text(p.mass_kg_m, 3),
                      ix = significant_text(p.ix_cm4, 3), zx = significant_text(p.zx_cm3, 3);
    if (format == "csv") {
      out += name + "," + a + "," + m + "," + ix + "," + zx + "\r\n";
    } else if (format == "json") {
      list.push_back({{"section", name}, {"area_cm2", p.area_cm2}, {"mass_kg_m", p.mass_kg_m},
                      {"ix_cm4", p.ix_cm4}, {"zx_cm3", p.zx_cm3}});
    } else {
      char line[96];
      std::snprintf(line, sizeof line, "%-18s %9s %12s %9s %9s\n", name.c_str(), a.c_str(),
                    m.c_str(), ix.c_str(), zx.c_str());
      out += line;
    }
  }
  return format == "json" ? list.dump(2) + "\n" : out;
}

}  // namespace

int run_sections(const std::string& format, const std::string& units) {
  if (format != "text" && format != "csv" && format != "json")
    throw bad_value("--format", takes_list_format, format);
  (void)checked_units(units);
  write_unexamined(STDOUT_FILENO, catalogue_text(format));
  return 0;
}

}  // namespace purlin
