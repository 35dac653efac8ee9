#include "command_line/sections_command.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <vector>

#include "command_line/command_output.h"
#include "command_line/option_values.h"
#include "sections/catalogue.h"
#include "sections/lip_channel.h"

namespace purlin {
namespace {

const OptionSpec list_format_option{"--format", "FORMAT", "text (default), csv or json",
                                    "text, csv or json"};
const OptionSpec list_units_option{"--units", "UNITS", "kgf (default) or si: the figures stay in cm units",
                                   takes_units};

/// The options of `purlin sections`, as typed.
struct SectionsOptions {
  std::string format = "text";
  std::string units = "kgf";
};

/// One section's figures as printed: the area to 4 significant figures, the rest to 3.
std::vector<std::string> printed_figures(const SectionProperties& p) {
  return {significant_text(p.area_cm2, 4), significant_text(p.mass_kg_m, 3), significant_text(p.ix_cm4, 3),
          significant_text(p.zx_cm3, 3),  significant_text(p.cy_cm, 3),     significant_text(p.iy_cm4, 3),
          significant_text(p.zy_cm3, 3)};
}

/// A line of the text listing: the designation, then each figure right-justified, in 80 columns.
std::string text_line(const std::vector<std::string>& fields) {
  char line[128];
  std::snprintf(line, sizeof line, "%-17s %7s %6s %7s %7s %6s %7s %7s\n", fields[0].c_str(), fields[1].c_str(),
                fields[2].c_str(), fields[3].c_str(), fields[4].c_str(), fields[5].c_str(), fields[6].c_str(),
                fields[7].c_str());
  return line;
}

std::string catalogue_text(const std::string& format) {
  std::string out;
  if (format == "csv") {
    out = "section,area_cm2,mass_kg_m,ix_cm4,zx_cm3,cy_cm,iy_cm4,zy_cm3\r\n";
  } else if (format == "text") {
    out = text_line({"section", "A cm2", "kg/m", "Ix cm4", "Zx cm3", "Cy cm", "Iy cm4", "Zy cm3"});
  }
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const LipChannel& section : lip_channel_catalogue()) {
    const SectionProperties p = properties_of(section);
    const std::string name = designation_of(section);
    const std::vector<std::string> f = printed_figures(p);
    if (format == "csv") {
      out += name;
      for (const std::string& figure : f) out += "," + figure;
      out += "\r\n";
    } else if (format == "json") {
      list.push_back({{"section", name}, {"area_cm2", p.area_cm2}, {"mass_kg_m", p.mass_kg_m},
                      {"ix_cm4", p.ix_cm4}, {"zx_cm3", p.zx_cm3}, {"cy_cm", p.cy_cm},
                      {"iy_cm4", p.iy_cm4}, {"zy_cm3", p.zy_cm3}});
    } else {
      std::vector<std::string> fields = f;
      fields.insert(fields.begin(), name);
      out += text_line(fields);
    }
  }
  if (format == "json") return list.dump(2) + "\n";
  return out;
}

int run_sections(const SectionsOptions& options) {
  checked_choice(list_format_option, options.format, {"text", "csv", "json"});
  checked_units(list_units_option, options.units);
  return show(catalogue_text(options.format));
}

}  // namespace

std::function<int()> sections_command(CommandOptions& options) {
  auto typed = std::make_shared<SectionsOptions>();
  options.value(list_format_option, typed->format);
  options.value(list_units_option, typed->units);
  options.examples("  purlin sections --format csv > sections.csv\n");
  return [typed] { return run_sections(*typed); };
}

}  // namespace purlin
