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
  std::string longest_span_heading;  // over the spans that carry `load_line`
  std::string beyond_table;  // after a longest span the table ends on, still carrying the load
  std::vector<ChartCurve> curves;
  std::optional<double> load_line;  // a roof load (kg/m2) whose longest spans are marked
};

/// The file formats a chart is drawn in.
enum class ChartFormat { svg, png, pdf };

}  // namespace purlin
