#include "command_line/sections_command.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>

#include "command_line/option_values.h"
#include "runtime/fd_write.h"
#include "sections/catalogue.h"
#include "sections/lip_channel.h"

namespace purlin {
namespace {

const OptionSpec list_format_option{"--format", "--format", "FORMAT", "text (default), csv or json",
                                    "text, csv or json"};
const OptionSpec list_units_option{"--units", "--units", "UNITS", "kgf (default) or si: the figures stay in cm units",
                                   takes_units};

/// The options of `purlin sections`, as typed.
struct SectionsOptions {
  std::string format = "text";
  std::string units = "kgf";
};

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

int run_sections(const SectionsOptions& options) {
  checked_choice(list_format_option, options.format, {"text", "csv", "json"});
  checked_units(list_units_option, options.units);
  write_unexamined(STDOUT_FILENO, catalogue_text(options.format));
  return 0;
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
