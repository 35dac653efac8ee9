// The chart end to end: the program draws the file, and what it drew is read back. The curves
// of the SVG, mapped through the axes the frame and the stated scales make, must be the
// table's loads within half a pixel; the PNG and the PDF must have their stated sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calc/load_calculation.h"
#include "calc/load_columns.h"
#include "support/files.h"
#include "support/program_run.h"

namespace purlin::testing {
namespace {

using Arguments = std::vector<std::string>;

struct Point {
  double x, y;
};

struct SvgPath {
  std::string style;
  std::vector<Point> points;  // the points of a path made of straight lines only
  bool closed = false;
  bool curved = false;
};

std::vector<SvgPath> paths_of(const std::string& svg) {
  std::vector<SvgPath> paths;
  const std::string style_start = "<path style=\"", d_start = "\" d=\"";
  for (std::size_t at = svg.find(style_start); at != std::string::npos; at = svg.find(style_start, at + 1)) {
    const std::size_t style = at + style_start.size(), style_end = svg.find('"', style);
    if (svg.compare(style_end, d_start.size(), d_start) != 0) continue;
    const std::size_t d_begin = style_end + d_start.size();
    SvgPath p{svg.substr(style, style_end - style)};
    std::string d = svg.substr(d_begin, svg.find('"', d_begin) - d_begin);
    p.closed = d.find('Z') != std::string::npos;
    p.curved = d.find('C') != std::string::npos;
    std::istringstream words(d);
    for (std::string word; words >> word;)
      if (word == "M" || word == "L") {
        Point point;
        words >> point.x >> point.y;
        p.points.push_back(point);
      }
    paths.push_back(p);
  }
  return paths;
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

/// How far `p` is from the polyline through `line`.
double distance_to_line(Point p, const std::vector<Point>& line) {
  double nearest = distance(p, line.front());
  for (std::size_t i = 1; i < line.size(); ++i) {
    Point a = line[i - 1], b = line[i];
    double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    double t = length2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    nearest = std::min(nearest, distance(p, {a.x + t * dx, a.y + t * dy}));
  }
  return nearest;
}

/// The drawn frame: the one closed black rectangle stroked a unit wide.
struct Frame {
  double left, top, right, bottom;
};

Frame frame_of(const std::vector<SvgPath>& paths) {
  for (const SvgPath& p : paths)
    if (p.closed && !p.curved && p.style.find("stroke-width:1;") != std::string::npos &&
        p.style.find("stroke:rgb(0%,0%,0%)") != std::string::npos && p.points.size() >= 4)
      return {p.points[0].x, p.points[0].y, p.points[2].x, p.points[2].y};
  ADD_FAILURE() << "no frame in the chart";
  return {0, 0, 1, 1};
}

/// The curves: the open polylines of more than two points, in the order they were drawn.
std::vector<SvgPath> curves_of(const std::vector<SvgPath>& paths) {
  std::vector<SvgPath> curves;
  for (const SvgPath& p : paths)
    if (!p.closed && !p.curved && p.points.size() > 2 && p.style.find("fill:none") != std::string::npos)
      curves.push_back(p);
  return curves;
}

/// The axes as the manual states them: spans from 1 m to the whole metre at or past the last
/// span; loads from the step of 1, 2 or 5 times a power of ten at or below the smallest to the
/// one at or above the largest, or with a load line
/// from the step of 1, 2 or 5 times a power of ten at or below a fifth of it to the one at or
/// above five times it.
struct Axes {
  Frame frame;
  double last_metre, lowest, highest;
  double x(double span) const { return frame.left + (span - 1) / (last_metre - 1) * (frame.right - frame.left); }
  double y(double load) const {
    return frame.bottom - std::log10(load / lowest) / std::log10(highest / lowest) * (frame.bottom - frame.top);
  }
};

double step_of_125(double load, bool down) {
  std::vector<double> steps;
  for (double decade = 1; decade <= 1e7; decade *= 10)
    for (double step : {1.0, 2.0, 5.0}) steps.push_back(step * decade);
  return down ? *std::prev(std::upper_bound(steps.begin(), steps.end(), load))
              : *std::lower_bound(steps.begin(), steps.end(), load);
}

Axes axes_for(const std::vector<LoadTableRow>& rows, Frame frame, std::optional<double> load_line) {
  const double last_metre = std::max(2.0, std::ceil(double(rows.back().span_m)));
  if (load_line) return {frame, last_metre, step_of_125(*load_line / 5, true), step_of_125(*load_line * 5, false)};
  double smallest = 1e30, largest = 0;
  for (const LoadTableRow& row : rows)
    for (std::int64_t load : loads_of(row))
      if (load >= 1) smallest = std::min(smallest, double(load)), largest = std::max(largest, double(load));
  return {frame, last_metre, step_of_125(smallest, true), step_of_125(largest, false)};
}

/// The rows a chart draws: the printed table, or with a load line the rows until the first at
/// which every load is below it.
std::vector<LoadTableRow> rows_drawn(const TableInput& input, std::optional<double> load_line) {
  if (!load_line) return compute_table(input);
  std::vector<LoadTableRow> rows;
  for (const LoadTableRow& row : compute_rows(input, max_table_rows)) {
    rows.push_back(row);
    const std::array<std::int64_t, loads_per_row> loads = loads_of(row);
    if (std::all_of(loads.begin(), loads.end(), [&](std::int64_t l) { return double(l) < *load_line; })) break;
  }
  return rows;
}

std::string read_back(const TempDir& dir, const std::string& name) { return dir.read_file(name); }

struct ChartCase {
  TableInput input;
  Arguments arguments;
  std::optional<double> load_line;  // the load and the own weight over the spacing
};

TEST(Chart, TheCurvesOfTheSvgAreTheTablesLoadsWithinHalfAPixel) {
  const ChartCase cases[] = {
      {{1600, 25, 80.7f, 16.1f}, {"--section", "C-100x50x20x2.3", "--slope", "25", "--load", "150"}, 150 + 4.06},
      {{1400, 0, 1690, 135, 1.5f},
       {"--section", "C-250x75x25x4.5", "--slope", "0", "--stress", "1400", "--load", "90", "--spacing", "1.5"},
       90 + 14.9 / 1.5f},
      // A section given by Ix and Zx alone: no own weight; the rows reach 12.00 m.
      {{1600, 25, 5000, 400}, {"--slope", "25", "--ix", "5000", "--zx", "400", "--load", "700"}, 700},
      // Without a load line: the printed table, whose loads span six decades.
      {{1600, 25, 5000, 400}, {"--slope", "25", "--ix", "5000", "--zx", "400"}, {}},
      {{1600, 30, 210, 28, 1, LoadUnits::si},
       {"--section", "C-150x50x20x2.3", "--slope", "30", "--units", "si", "--load", "600", "--mass", "5"},
       600 + 5 * 9.80665},
  };
  for (const ChartCase& c : cases) {
    TempDir dir;
    Arguments arguments{"chart", "-o", dir.file("chart.svg")};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ProgramResult result = run_program({.arguments = arguments});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out + result.err, "");
    const std::vector<SvgPath> paths = paths_of(read_back(dir, "chart.svg"));
    const std::vector<LoadTableRow> rows = rows_drawn(c.input, c.load_line);
    const Axes axes = axes_for(rows, frame_of(paths), c.load_line);
    const std::vector<SvgPath> curves = curves_of(paths);
    ASSERT_EQ(curves.size(), 9u);
    for (std::size_t k = 0; k < 9; ++k) {
      std::vector<Point> expected;
      for (const LoadTableRow& row : rows) expected.push_back({axes.x(row.span_m), axes.y(double(loads_of(row)[k]))});
      // cairo keeps one segment for points in a straight line, so each drawn point is one of
      // the table's, in order, and each of the table's lies on the drawn line.
      std::size_t next = 0;
      for (const Point& drawn : curves[k].points) {
        while (next < expected.size() && distance(drawn, expected[next]) > 0.5) ++next;
        EXPECT_LT(next, expected.size()) << "curve " << k << " has a point off the table at x " << drawn.x;
      }
      EXPECT_LT(distance(curves[k].points.front(), expected.front()), 0.5) << "curve " << k;
      EXPECT_LT(distance(curves[k].points.back(), expected.back()), 0.5) << "curve " << k;
      for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_LE(distance_to_line(expected[i], curves[k].points), 0.5) << "curve " << k << " row " << i;
    }
    if (!c.load_line) continue;
    // The line at the load asked about runs across the frame at its height.
    bool load_line = false;
    for (const SvgPath& p : paths)
      load_line |= p.points.size() == 2 && p.style.find("stroke-dasharray:2,3") != std::string::npos &&
                   std::abs(p.points[0].y - axes.y(*c.load_line)) <= 0.5 && p.points[0].x == axes.frame.left &&
                   p.points[1].x == axes.frame.right;
    EXPECT_TRUE(load_line) << *c.load_line;
  }
}

TEST(Chart, LoadsBelowOneAreNotDrawn) {
  // A tiny Zx over a large Ix: the stress curves fall to 0 within a few rows, and a log scale has
  // no place for them. What they keep, a few loads of 1, is one straight segment each, too short
  // to count as a curve here; the seven deflection curves stay whole and within the frame.
  TempDir dir;
  ProgramResult result = run_program(
      {.arguments = {"chart", "--slope", "0", "--ix", "1000", "--zx", "0.01", "-o", dir.file("c.svg")}});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  const std::vector<SvgPath> paths = paths_of(read_back(dir, "c.svg"));
  const Frame frame = frame_of(paths);
  const std::vector<SvgPath> curves = curves_of(paths);
  EXPECT_EQ(curves.size(), 7u);
  for (const SvgPath& c : curves)
    for (const Point& p : c.points) EXPECT_LE(p.y, frame.bottom + 0.5) << p.x;
}

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

TEST(Chart, ThePngIsTheStatedSize) {
  TempDir dir;
  ProgramResult result = run_program(
      {.arguments = {"chart", "--section", "C-60x30x10x1.6", "--slope", "0", "-o", dir.file("c.png")}});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  const std::string png = read_back(dir, "c.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(big_endian(png, 16), 1123u);
  EXPECT_EQ(big_endian(png, 20), 794u);
}

#ifdef PURLIN_PDFTOTEXT

TEST(Chart, ThePdfIsAnA4LandscapePageWithTheTitleAndTheKeyAsText) {
  TempDir dir;
  ProgramResult result = run_program(
      {.locale = "C.UTF-8",
       .arguments = {"chart", "--section", "C-100x50x20x2.3", "--slope", "25", "--load", "150", "-o",
                     dir.file("c.pdf")}});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  const std::string info = output_of(std::string(PURLIN_PDFINFO) + " " + dir.file("c.pdf"));
  // pdfinfo: "Page size:       841.89 x 595.276 pts (A4)", "Pages:           1"
  EXPECT_NE(info.find(" 841.89 x 595.2"), std::string::npos) << info;
  EXPECT_NE(info.find(" pts (A4)\n"), std::string::npos) << info;
  std::istringstream lines(info);
  std::string word, pages;
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("Pages:")) std::istringstream(line) >> word >> pages;
  EXPECT_EQ(pages, "1") << info;
  const std::string text = output_of(std::string(PURLIN_PDFTOTEXT) + " -layout " + dir.file("c.pdf") + " -");
  // 150 kg/m2 and the own weight of 4.06 kg/m; the long-term load carries it to 3.70 m, beyond
  // the printed table's last row.
  for (const char* expected : {"C-100x50x20x2.3", "L/180", "L/600", "2.40 m", "3.70 m", "150 + ", "= 154.06 kg/m\xc2\xb2",
                               "1.000 (m)", "purlin"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

/// The lines of the chart's key: the text of `c.pdf` laid out, the lines that hold `label`.
std::vector<std::string> key_lines(const TempDir& dir, const std::string& label) {
  const std::string text = output_of(std::string(PURLIN_PDFTOTEXT) + " -layout " + dir.file("c.pdf") + " -");
  std::vector<std::string> lines;
  std::istringstream all(text);
  for (std::string line; std::getline(all, line);)
    if (line.find(label) != std::string::npos) lines.push_back(line);
  return lines;
}

TEST(Chart, TheKeySaysHowTheOwnWeightCountsAndMarksACurveThatCarriesTheLoadNowhere) {
  const struct {
    Arguments arguments;
    std::string label, line_end;
  } cases[] = {
      {{"--section", "C-100x50x20x2.3", "--load", "150", "--no-self-weight"},
       "150 kg/m\xc2\xb2", "150 kg/m\xc2\xb2\xef\xbc\x88\xe8\x87\xaa\xe9\x87\x8d\xe3\x82\x92\xe5\x90\xab\xe3\x82\x80\xef\xbc\x89"},  // （自重を含む）
      {{"--section", "C-100x50x20x2.3", "--load", "150", "--no-self-weight"}, "L/180", " 3.60 m"},
      // Not even the first span of L/600 carries it (2770 at 1.00 m): no span, and no ring on
      // the load line; L/180 does (9235 at 1.00 m).
      {{"--ix", "100", "--zx", "20", "--load", "5000"}, "L/600", " -"},
      {{"--ix", "100", "--zx", "20", "--load", "5000"}, "L/180", " 1.20 m"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ProgramResult result = run_program(
        {.locale = "C.UTF-8",
         .arguments = with({"chart", "--slope", "25", "-o", dir.file("c.pdf")}, c.arguments)});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> lines = key_lines(dir, c.label);
    ASSERT_EQ(lines.size(), 1u) << c.label;
    EXPECT_TRUE(lines[0].ends_with(c.line_end)) << lines[0];
  }
}

/// Every word of the chart's PDF, as pdftotext places it: within the page, or not.
std::vector<std::string> words_off_the_page(const std::string& pdf) {
  const std::string boxes = output_of(std::string(PURLIN_PDFTOTEXT) + " -bbox " + pdf + " -");
  std::vector<std::string> off;
  for (std::size_t at = 0; (at = boxes.find("<word xMin=\"", at)) != std::string::npos; ++at) {
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    std::sscanf(boxes.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x_min, &y_min,
                &x_max, &y_max);
    // A4 landscape in points, 841.9 by 595.3.
    if (x_min < 0 || y_min < 0 || x_max > 841.9 || y_max > 595.3)
      off.push_back(boxes.substr(at, boxes.find("</word>", at) - at));
  }
  return off;
}

TEST(Chart, EveryLoadItTakesFitsThePageWithItsLabelsAndItsKey) {
  // Loads of fifteen digits and more, and their own weight: the axis and the key still fit.
  const Arguments huge = {"--slope", "100", "--spacing", "0.0001", "--ix", "9999999999", "--zx", "999999999"};
  const Arguments cases[] = {
      huge,
      with(huge, {"--load", "5e14"}),
      with(huge, {"--load", "5e14", "--mass", "4.06"}),
      with(huge, {"--load", "1e16", "--mass", "9999999999"}),
      with(huge, {"--load", "1e16", "--no-self-weight"}),
      {"--section", "C-100x50x20x2.3", "--slope", "0", "--load", "7000"},
  };
  for (const Arguments& arguments : cases) {
    TempDir dir;
    ProgramResult result = run_program({.arguments = with(with({"chart"}, arguments), {"-o", dir.file("c.pdf")})});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(words_off_the_page(dir.file("c.pdf")), std::vector<std::string>{}) << arguments.back();
  }
}

TEST(Chart, ALoadThatNoSpanCarriesIsSaidAndNoChartIsWritten) {
  const std::pair<Arguments, std::string> cases[] = {
      {{"--section", "C-100x50x20x2.3", "--load", "3e38"},
       "purlin: no span of the table carries --load 3e38 and the own weight (its largest load is 7230 kg/m2, at "
       "1.00 m); no chart is written\n"},
      // 7230 at 1.00 m carries 7230, but not with the own weight.
      {{"--section", "C-100x50x20x2.3", "--load", "7230"},
       "purlin: no span of the table carries --load 7230 and the own weight (its largest load is 7230 kg/m2, at "
       "1.00 m); no chart is written\n"},
      {{"--ix", "100", "--zx", "20", "--load", "1E5", "--units", "si"},
       "purlin: no span of the table carries --load 1E5 (its largest load is 87867 N/m2, at 1.00 m); no chart is "
       "written\n"},
  };
  for (const auto& [arguments, error] : cases) {
    TempDir dir;
    ProgramResult result =
        run_program({.arguments = with(with({"chart", "--slope", "0"}, arguments), {"-o", dir.file("c.png")})});
    EXPECT_EQ(result.err, error);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("c.png")));
  }
  TempDir dir;
  EXPECT_EQ(run_program({.arguments = {"chart", "--slope", "0", "--section", "C-100x50x20x2.3", "--load", "7225", "-o",
                                       dir.file("c.png")}})
                .exit_status,
            0);  // 7225 and 4.06 of own weight: 7229.06
}
#endif

TEST(Chart, WithoutAJapaneseFontNeitherAChartNorATypesetTableIsWritten) {
  TempDir dir;
  dir.write_file("fonts.conf", "<fontconfig><dir>/nonexistent</dir><cachedir>" + dir.file("cache") +
                                   "</cachedir></fontconfig>\n");
  const std::pair<Arguments, std::string> cases[] = {
      {{"chart", "--slope", "25", "--ix", "100", "--zx", "20", "-o", dir.file("c.png")},
       "purlin: the chart could not be drawn: "},
      {{"table", "--slope", "25", "--ix", "100", "--zx", "20", "-o", dir.file("t.pdf")},
       "purlin: the table could not be made: "},
  };
  for (const auto& [arguments, start] : cases) {
    ProgramResult result =
        run_program({.environment = {{"FONTCONFIG_FILE", dir.file("fonts.conf")}}, .arguments = arguments});
    EXPECT_EQ(result.err, start + "no Japanese monospace font is installed (IPAGothic or Noto Sans Mono CJK JP)\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_FALSE(std::filesystem::exists(arguments.back())) << arguments.back();
  }
}

TEST(Chart, UsageErrorsNameTheOption) {
  const std::pair<Arguments, std::string> cases[] = {
      {{"chart", "--slope", "25", "--ix", "100", "--zx", "20"},
       "purlin: option -o is required: a file ending in .svg, .png or .pdf (the chart)"},
      {{"chart", "--slope", "25", "--ix", "100", "--zx", "20", "-o", "c.jpg"},
       "purlin: option -o takes a file ending in .svg, .png or .pdf (the chart), not 'c.jpg'"},
      {{"chart", "--slope", "25", "--ix", "100", "--zx", "20", "-o", "c.svg", "--load", "0"},
       "purlin: option --load takes a number above 0 (the roof load, kg/m2), not '0'"},
      {{"chart", "--slope", "25", "--zx", "20", "-o", "c.svg"},
       "purlin: option --ix is required: a number above 0 (the second moment of area, cm4)"},
  };
  for (const auto& [arguments, error] : cases) {
    TempDir dir;
    ProgramResult result = run_program({.working_directory = dir.path(), .arguments = arguments});
    EXPECT_EQ(result.out, "") << error;
    EXPECT_EQ(result.err, error + "\nTry 'purlin chart --help'.\n");
    EXPECT_EQ(result.exit_status, 2) << error;
  }
}

}  // namespace
}  // namespace purlin::testing
