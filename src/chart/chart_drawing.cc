#include "chart/chart_drawing.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "chart/chart_scale.h"
#include "chart/png_writing.h"
#include "codepage/cp932.h"
#include "typesetting/japanese_fonts.h"

namespace purlin {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

struct Colour {
  double red, green, blue;
};

/// One colour a curve, told apart at a glance; the two stress curves are also dashed.
constexpr std::array<Colour, 9> curve_colours{{{0.12, 0.47, 0.71},
                                               {1.00, 0.50, 0.05},
                                               {0.17, 0.63, 0.17},
                                               {0.84, 0.15, 0.16},
                                               {0.58, 0.40, 0.74},
                                               {0.55, 0.34, 0.29},
                                               {0.89, 0.47, 0.76},
                                               {0.00, 0.00, 0.00},
                                               {0.45, 0.45, 0.45}}};

constexpr double points_per_millimetre = 72 / 25.4;

Colour colour_of(std::size_t curve) { return curve_colours[curve % curve_colours.size()]; }

void set_colour(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.red, c.green, c.blue); }

cairo_status_t append_to(void* bytes, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(bytes)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

/// Text placed by its left, centre or right end on a baseline, as the printouts set it: each
/// character in the Japanese font when it has it, else in an installed font that has it, else
/// as the geta mark, never as an empty box.
class Lettering {
 public:
  Lettering(cairo_t* cr, JapaneseFonts& fonts) : cr_(cr), fonts_(fonts) {}

  enum class Anchor { left, centre, right };

  void show(const std::string& text, double x, double baseline, double size,
            Anchor anchor = Anchor::left) {
    cairo_set_font_size(cr_, size);
    const std::vector<Run> runs = runs_of(text);
    double width = advance_of(runs);
    if (anchor == Anchor::centre) x -= width / 2;
    if (anchor == Anchor::right) x -= width;
    cairo_move_to(cr_, x, baseline);
    for (const Run& run : runs) {
      cairo_set_font_face(cr_, run.face);
      cairo_show_text(cr_, run.text.c_str());  // which moves the point past the run
    }
  }

 private:
  /// Characters set in one face.
  struct Run {
    cairo_font_face_t* face;
    std::string text;
  };

  std::vector<Run> runs_of(std::string_view text) {
    std::vector<Run> runs;
    while (!text.empty()) {
      std::string_view character = text.substr(0, std::max<std::size_t>(1, utf8_length(text)));
      text.remove_prefix(character.size());
      const JapaneseFonts::Letter letter = fonts_.letter_for(character);
      if (letter.face == nullptr) continue;  // not even the geta mark: a blank is truer than a box
      if (runs.empty() || runs.back().face != letter.face) runs.push_back({letter.face, ""});
      runs.back().text += letter.text;
    }
    return runs;
  }

  double advance_of(const std::vector<Run>& runs) {
    double width = 0;
    for (const Run& run : runs) {
      cairo_set_font_face(cr_, run.face);
      cairo_text_extents_t extents;
      cairo_text_extents(cr_, run.text.c_str(), &extents);
      width += extents.x_advance;
    }
    return width;
  }

  cairo_t* cr_;
  JapaneseFonts& fonts_;
};

std::string whole_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

/// A half metre as the span axis numbers it: "1.5".
std::string half_metre(double span) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", span);
  return text;
}

std::string metres(double span) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f m", span);
  return text;
}

void stroke_line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

void frame_path(cairo_t* cr, const ChartBox& f) {
  cairo_rectangle(cr, f.left, f.top, f.right - f.left, f.bottom - f.top);
}

void draw_grid(cairo_t* cr, const ChartAxes& axes) {
  const ChartBox& f = axes.frame();
  cairo_set_line_width(cr, 0.6);
  for (double span : axes.span_ticks()) {
    // Whole metres stand out from the half metres between them.
    const double shade = span == std::floor(span) ? 0.82 : 0.92;
    cairo_set_source_rgb(cr, shade, shade, shade);
    stroke_line(cr, axes.x_of(span), f.top, axes.x_of(span), f.bottom);
  }
  const std::vector<double> labelled = axes.labelled_loads();
  for (double load : axes.grid_loads()) {
    double y = axes.y_of(load);
    // The labelled loads stand out from the steps between them.
    double shade = std::count(labelled.begin(), labelled.end(), load) ? 0.70 : 0.90;
    cairo_set_source_rgb(cr, shade, shade, shade);
    stroke_line(cr, f.left, y, f.right, y);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  frame_path(cr, f);
  cairo_stroke(cr);
}

void draw_axes_lettering(Lettering& letters, const ChartAxes& axes, const ChartPlan& plan,
                         cairo_t* cr) {
  const ChartBox& f = axes.frame();
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Each tick is marked below the frame; the half metres are numbered too where there is room.
  const bool halves_numbered = axes.last_metre() - axes.first_metre() <= 6;
  cairo_set_line_width(cr, 1);
  for (double span : axes.span_ticks()) {
    const bool whole = span == std::floor(span);
    stroke_line(cr, axes.x_of(span), f.bottom, axes.x_of(span), f.bottom + (whole ? 6 : 4));
    if (whole || halves_numbered)
      letters.show(whole ? whole_number(span) : half_metre(span), axes.x_of(span), f.bottom + 20, whole ? 14 : 12,
                   Lettering::Anchor::centre);
  }
  for (double load : axes.labelled_loads())
    letters.show(load_label(load), f.left - 8, axes.y_of(load) + 5, 14, Lettering::Anchor::right);
  letters.show(plan.span_axis, (f.left + f.right) / 2, f.bottom + 48, 15,
               Lettering::Anchor::centre);
  cairo_save(cr);
  cairo_translate(cr, 28, (f.top + f.bottom) / 2);
  cairo_rotate(cr, -M_PI / 2);
  letters.show(plan.load_axis, 0, 0, 15, Lettering::Anchor::centre);
  cairo_restore(cr);
}

void set_curve_pen(cairo_t* cr, const ChartCurve& curve, std::size_t index) {
  set_colour(cr, colour_of(index));
  cairo_set_line_width(cr, 1.8);
  const double dash[] = {7, 4};
  cairo_set_dash(cr, dash, curve.stress_limit ? 2 : 0, 0);
}

/// A curve through its points of 1 or more; a load below 1 breaks it.
void draw_curve(cairo_t* cr, const ChartAxes& axes, const ChartCurve& curve, std::size_t index) {
  set_curve_pen(cr, curve, index);
  bool drawing = false;
  const std::size_t points = std::min(curve.spans.size(), curve.loads.size());
  for (std::size_t i = 0; i < points; ++i) {
    if (curve.loads[i] < 1) {
      drawing = false;
      continue;
    }
    double x = axes.x_of(curve.spans[i]), y = axes.y_of(curve.loads[i]);
    if (drawing)
      cairo_line_to(cr, x, y);
    else
      cairo_move_to(cr, x, y);
    drawing = true;
  }
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

/// The line at the roof load asked about, and on it a ring where each curve comes down through
/// it. Rings at one place grow one inside the other, so that none hides another.
void draw_load_line(cairo_t* cr, const ChartAxes& axes, const ChartPlan& plan) {
  const ChartBox& f = axes.frame();
  double y = axes.y_of(*plan.load_line);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1.2);
  const double dash[] = {2, 3};
  cairo_set_dash(cr, dash, 2, 0);
  stroke_line(cr, f.left, y, f.right, y);
  cairo_set_dash(cr, nullptr, 0, 0);
  std::vector<double> marked;
  for (std::size_t i = 0; i < plan.curves.size(); ++i) {
    std::optional<double> crossing = span_crossing(plan.curves[i], *plan.load_line);
    if (!crossing) continue;
    const double x = axes.x_of(*crossing);
    double same = static_cast<double>(
        std::count_if(marked.begin(), marked.end(), [x](double m) { return std::abs(m - x) < 3; }));
    marked.push_back(x);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, 3.5 + 2.5 * same, 0, 2 * M_PI);
    set_colour(cr, colour_of(i));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

/// The key to the curves, right of the frame; with a load asked about, each curve's longest
/// span under its name's line.
void draw_key(cairo_t* cr, Lettering& letters, const ChartAxes& axes, const ChartPlan& plan) {
  const double row = 24, sample = 34;
  const bool spans = plan.load_line.has_value();
  const double left = axes.frame().right + 20, right = chart_width - 16;
  double baseline = axes.frame().top + 12;
  if (spans) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const std::string& line : plan.longest_span_heading) {
      letters.show(line, left, baseline, 13);
      baseline += 18;
    }
    baseline += row - 18;
  }
  for (std::size_t i = 0; i < plan.curves.size(); ++i, baseline += row) {
    const ChartCurve& curve = plan.curves[i];
    set_curve_pen(cr, curve, i);
    stroke_line(cr, left, baseline - 5, left + sample - 8, baseline - 5);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    letters.show(curve.label, left + sample, baseline, 14);
    if (!spans) continue;
    std::optional<LongestSpan> longest = longest_span_carrying(curve, *plan.load_line);
    std::string text = !longest ? "-" : metres(longest->span_m);
    if (longest && longest->beyond) text += " " + plan.beyond_table;
    letters.show(text, right, baseline, 14, Lettering::Anchor::right);
  }
  baseline += 12;
  cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
  for (const std::string& line : plan.notes) {
    letters.show(line, left, baseline, 12);
    baseline += 17;
  }
}

void draw_on(cairo_t* cr, JapaneseFonts& fonts, const ChartPlan& plan) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const ChartAxes axes(plan, plot_frame);
  Lettering letters(cr, fonts);
  cairo_set_source_rgb(cr, 0, 0, 0);
  letters.show(plan.title, plot_frame.left, 36, 20);
  double baseline = 64;
  for (const std::string& line : plan.subtitles) {
    letters.show(line, plot_frame.left, baseline, 14);
    baseline += 20;
  }
  draw_grid(cr, axes);
  draw_axes_lettering(letters, axes, plan, cr);
  cairo_save(cr);
  frame_path(cr, axes.frame());
  cairo_clip(cr);
  for (std::size_t i = 0; i < plan.curves.size(); ++i) draw_curve(cr, axes, plan.curves[i], i);
  if (plan.load_line) draw_load_line(cr, axes, plan);
  cairo_restore(cr);
  draw_key(cr, letters, axes, plan);
}

/// Whether `face` gives glyphs. A font whose file changed since fontconfig read it gives none,
/// and cairo then draws nothing at all, neither text nor lines.
bool gives_glyphs(cairo_t* cr, cairo_font_face_t* face) {
  cairo_set_font_face(cr, face);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, "0", &extents);
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

Surface surface_for(ChartFormat format, std::string* bytes) {
  switch (format) {
    case ChartFormat::svg: {
      Surface svg(cairo_svg_surface_create_for_stream(append_to, bytes, chart_width, chart_height),
                  cairo_surface_destroy);
      cairo_svg_surface_set_document_unit(svg.get(), CAIRO_SVG_UNIT_PX);
      return svg;
    }
    case ChartFormat::pdf:
      return {cairo_pdf_surface_create_for_stream(append_to, bytes, 297 * points_per_millimetre,
                                                  210 * points_per_millimetre),
              cairo_surface_destroy};
    case ChartFormat::png:
      break;
  }
  return {cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(chart_width),
                                     static_cast<int>(chart_height)),
          cairo_surface_destroy};
}

}  // namespace

Outcome<std::string> draw_chart(const ChartPlan& plan, ChartFormat format) {
  JapaneseFonts fonts;
  if (!fonts.usable())
    return Failure{std::string(no_japanese_font)};
  std::string bytes;
  Surface surface = surface_for(format, &bytes);
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  {
    Context cr(cairo_create(surface.get()), cairo_destroy);
    if (!gives_glyphs(cr.get(), fonts.main_face()))
      return Failure{std::string("a font fontconfig lists cannot be read")};
    // A PDF is the sheet in points, three quarters of a unit of 1/96 inch; the chart's size in
    // whole units is a fraction of a point larger than the sheet, in its white edge.
    if (format == ChartFormat::pdf) cairo_scale(cr.get(), 0.75, 0.75);
    draw_on(cr.get(), fonts, plan);
    status = cairo_status(cr.get());  // a drawing that failed has drawn nothing since
  }
  if (status == CAIRO_STATUS_SUCCESS && format == ChartFormat::png)
    status = write_png(surface.get(), bytes);
  cairo_surface_finish(surface.get());
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS)
    return Failure{std::string(cairo_status_to_string(status))};
  return bytes;
}

}  // namespace purlin
