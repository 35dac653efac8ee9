/*
 * Prints the catalogue of lip channels, and picks from it the sections that carry a load over a
 * span. Both commands test their options first and throw on a bad value, then build the output in
 * one string and write it with a single call, so a wrong option leaves standard output untouched.
 * run_select fills a request from the typed texts, leaves the choosing to select_sections and lays
 * out what that returns.
 */
#include "command_line/catalogue_commands.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "command_line/option_values.h"
#include "runtime/fd_write.h"
#include "sections/catalogue.h"
#include "sections/lip_channel.h"
#include "sections/selection.h"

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
      // JSON keeps the numbers as calculated; the csv and text columns get them rounded, to 4
      // significant figures for the area and 3 for the rest.
      list.push_back({{"section", name}, {"area_cm2", p.area_cm2}, {"mass_kg_m", p.mass_kg_m},
                      {"ix_cm4", p.ix_cm4}, {"zx_cm3", p.zx_cm3}});
    } else {
      char line[96];
      // The widths match the heading line: 18 + 1 + 9 ends the area in column 28, under the end of
      // "A (cm2)". Change the two together.
      std::snprintf(line, sizeof line, "%-18s %9s %12s %9s %9s\n", name.c_str(), a.c_str(),
                    m.c_str(), ix.c_str(), zx.c_str());
      out += line;
    }
  }
  return format == "json" ? list.dump(2) + "\n" : out;
}

// Whole-number arithmetic keeps the centimetres exact, and %02d keeps their zero: 405 gives 4 and
// 5, written "4.05". `cm` must not be negative.
std::string metres(int cm) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", cm / 100, cm % 100);
  return text;
}

}  // namespace

int run_sections(const std::string& format) {
  // catalogue_text does not refuse an unknown format but would give table rows without a heading,
  // so the name is tested before it is called.
  if (format != "text" && format != "csv" && format != "json")
    throw bad_value("--format", takes_list_format, format);
  write_unexamined(STDOUT_FILENO, catalogue_text(format));
  return 0;
}

int run_select(const SelectOptions& options) {
  SelectionRequest request;
  request.load = checked_number("--load", takes_load, options.load, false);
  const double span = checked_number("--span", takes_span, options.span, false);
  // Rounds up to whole centimetres, so that the span is not taken shorter than asked: 4.501 m
  // gives 451. The 1e-4 absorbs binary error: 1.1 * 100 comes out just above 110 and would
  // otherwise become 111.
  request.span_cm = static_cast<int>(std::ceil(span * 100 - 1e-4));
  std::optional<float> limit = dialog_number(options.limit);
  // The cast drops a fraction, so by itself it would let 200.5 pass as 200; the comparison with
  // floor refuses it.
  if (!limit || std::find(std::begin(deflection_limits), std::end(deflection_limits),
                          static_cast<int>(*limit)) == std::end(deflection_limits) ||
      *limit != std::floor(*limit))
    throw bad_value("--limit", takes_limit, options.limit);
  request.limit = static_cast<int>(*limit);
  request.allowable_stress = checked_stress(options.stress);
  request.roof_slope = checked_number("--slope", takes_slope, std::optional<std::string>(options.slope), true);

  const Selection selection = select_sections(request);
  // The load, stress and slope are repeated as typed, but the span comes from the request, so
  // 4.501 is shown as 4.51.
  const std::string load = options.load.value(), asked = metres(request.span_cm);
  const std::string conditions = "(deflection L/" + std::to_string(request.limit) + ", long-term stress " +
                                 options.stress + " kg/cm2, slope " + options.slope + ")";
  std::string out;
  if (selection.row_span_cm != request.span_cm)
    out += "The span " + asked + " m is read at the next longer row of the tables, " +
           metres(selection.row_span_cm) + " m (the safe side).\n";
  // Finding no section is an answer, not an error: it goes to standard output, after the note on
  // the row if there is one, and the status 1 marks it.
  if (selection.sections.empty()) {
    write_unexamined(STDOUT_FILENO, out + "No section of the catalogue carries " + load + " kg/m2 at " +
                                        asked + " m " + conditions + ".\n");
    return 1;
  }
  out += "Sections that carry " + load + " kg/m2 at " + asked + " m " + conditions + ", lightest first:\n";
  char line[128];
  std::snprintf(line, sizeof line, "%-18s %11s %9s %10s  %s\n", "section", "mass (kg/m)",
                ("L/" + std::to_string(request.limit)).c_str(), "long-term", "governs");
  out += line;
  for (const SelectedSection& s : selection.sections) {
    // The casts make the loads fit %lld whatever integer type they have.
    std::snprintf(line, sizeof line, "%-18s %11s %9lld %10lld  %s\n", designation_of(s.section).c_str(),
                  significant_text(s.properties.mass_kg_m, 3).c_str(),
                  static_cast<long long>(s.deflection_load), static_cast<long long>(s.stress_load),
                  s.deflection_governs() ? "deflection" : "stress");
    out += line;
  }
  write_unexamined(STDOUT_FILENO, out);
  return 0;
}

}  // namespace purlin
