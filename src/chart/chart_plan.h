#pragma once

#include <optional>
#include <string>
#include <vector>

/// What a load–span chart shows, as plain data: the program fills it from a table, the drawing
/// module draws it. Every text is UTF-8.
namespace purlin {

/// One column of the table drawn as a curve: its load (kg/m2) at each span (m) of the table.
struct ChartCurve {
  std::string label;  // as the table's column heading says it: "L/180", "長期"
  bool stress_limit = false;  // a bending-stress load rather than a deflection load
  std::vector<double> spans;
  std::vector<double> loads;
};

struct ChartPlan {
  std::string title;     // what the chart is of, with the section's name
  std::vector<std::string> subtitles;  // the inputs of the table, a line each
  std::string span_axis;
  std::string load_axis;
  std::vector<std::string> longest_span_heading;  // lines over the spans that carry `load_line`
  std::string beyond_table;  // after a longest span the table ends on, still carrying the load
  std::vector<std::string> notes;  // lines under the key: what the chart does not check
  std::vector<ChartCurve> curves;
  // A roof load (in the loads' units) whose longest spans are marked; the load axis then frames
  // the band around it.
  std::optional<double> load_line;
};

/// The file formats a chart is drawn in.
enum class ChartFormat { svg, png, pdf };

}  // namespace purlin
