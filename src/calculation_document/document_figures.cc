/*
 * Draws one figure with its caption into a box on a cairo page. draw_figure sets the caption's
 * strip aside and picks the drawing by the type held in the variant; that drawing returns early
 * when its sizes cannot be drawn. The small helpers for lines, arrowheads, dimensions and shading
 * share the cairo context's state, so colour, line width and dashes stay as the last call left
 * them. The order of painting therefore matters: grounds first, then lines and text over them.
 */
#include "calculation_document/document_figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace purlin {
namespace {

constexpr double label_size = 8;
constexpr double caption_size = 8.5;

/// A size as short as it reads: 150, 2.3, 0.1.
std::string size_text(double value, int decimals) {
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
  std::string text(buffer, end);
  // Zeros are stripped only behind a decimal point, so a whole number made with 0 decimals keeps
  // its own: 150 stays 150, while 150.0 loses its zero and then its point.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

/// An arrowhead at (x, y) pointing along (dx, dy).
void arrowhead(cairo_t* cr, double x, double y, double dx, double dy, double size = 3.5) {
  // The direction is brought to unit length so that the head's size does not depend on how far
  // apart the caller's points are. A direction of (0, 0) would divide by zero, so the two ends of
  // a dimension must differ.
  const double length = std::hypot(dx, dy);
  dx /= length;
  dy /= length;
  cairo_move_to(cr, x, y);
  // The two back corners lie `size` behind the tip and 0.45 of it to either side: a head of size 3
  // at (0, 0) pointing right has them at (-3, -1.35) and (-3, 1.35).
  cairo_line_to(cr, x - size * dx + size * 0.45 * dy, y - size * dy - size * 0.45 * dx);
  cairo_line_to(cr, x - size * dx - size * 0.45 * dy, y - size * dy + size * 0.45 * dx);
  cairo_close_path(cr);
  cairo_fill(cr);
}

/// A dimension line between two points with arrowheads at both ends and its text beside it.
void dimension(Pen& pen, double x0, double y0, double x1, double y1, const std::string& text, double text_dx,
               double text_dy, TextAnchor anchor) {
  cairo_t* cr = pen.cr();
  cairo_set_line_width(cr, 0.4);
  line(cr, x0, y0, x1, y1);
  // Each head takes its direction from the opposite end, so both point outwards. The text offsets
  // count from the middle of the line.
  arrowhead(cr, x1, y1, x1 - x0, y1 - y0, 3);
  arrowhead(cr, x0, y0, x0 - x1, y0 - y1, 3);
  pen.text((x0 + x1) / 2 + text_dx, (y0 + y1) / 2 + text_dy, text, label_size, anchor);
}

// The pattern stays in force for every later stroke, so solid() has to follow once the axis is
// drawn.
void dash_dot(cairo_t* cr) {
  const double pattern[] = {6, 2, 1, 2};
  cairo_set_dash(cr, pattern, 4, 0);
}

void solid(cairo_t* cr) { cairo_set_dash(cr, nullptr, 0, 0); }

void draw_section(Pen& pen, const SectionFigure& s, FigureBox box) {
  // Written as a negated condition so that a NaN size is turned away too. A lip of 0 is accepted.
  if (!(s.height_mm > 0 && s.flange_mm > 0 && s.lip_mm >= 0 && s.thickness_mm > 0)) return;
  cairo_t* cr = pen.cr();
  const double H = s.height_mm, A = s.flange_mm, C = s.lip_mm, t = s.thickness_mm;
  // The channel to scale, its opening to the right, with room for the dimensions around it.
  const double scale = std::min((box.height - 40) / H, (box.width * 0.45) / A);
  // The scale is the tighter of the two fits: a 150 x 75 channel in a box 160 high and 400 wide
  // gets min(120 / 150, 180 / 75) = 0.8. The 18 kept below the channel hold the label of the axis
  // y.
  const double left = box.x + box.width / 2 - A * scale / 2, bottom = box.y + box.height - 18;
  auto px = [&](double x) { return left + x * scale; };
  // Section heights run up from the bottom flange while cairo's y runs down the page, hence the
  // subtraction.
  auto py = [&](double y) { return bottom - y * scale; };
  // The outline goes along the outside of the bottom flange, up its lip, back along the inner
  // faces to the top lip, and returns over the top flange. Corners are square, without bend radii.
  const double outline[][2] = {{0, 0},     {A, 0},         {A, C},         {A - t, C}, {A - t, t},   {t, t},
                               {t, H - t}, {A - t, H - t}, {A - t, H - C}, {A, H - C}, {A, H},       {0, H}};
  cairo_move_to(cr, px(outline[0][0]), py(outline[0][1]));
  for (const auto& p : outline) cairo_line_to(cr, px(p[0]), py(p[1]));
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
  // The path is kept after filling because the stroke below outlines the same shape.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  // The axes through the centroid: x at mid-height, y at Cy from the back of the web.
  cairo_set_line_width(cr, 0.4);
  dash_dot(cr);
  line(cr, px(-0.25 * A), py(H / 2), px(1.25 * A), py(H / 2));
  line(cr, px(s.cy_mm), py(H) - 10, px(s.cy_mm), py(0) + 10);
  solid(cr);
  pen.text(px(1.25 * A) + 2, py(H / 2) + 3, "x", label_size);
  pen.text(px(s.cy_mm), py(0) + 17, "y", label_size, TextAnchor::centre);
  // H on the left, A above, C on the right, t at the web.
  const double h_at = px(0) - 16;
  cairo_set_line_width(cr, 0.3);
  // Extension lines start 2 clear of the outline and run 3 past the dimension line; those for A
  // follow the same pattern.
  line(cr, px(0) - 2, py(0), h_at - 3, py(0));
  line(cr, px(0) - 2, py(H), h_at - 3, py(H));
  dimension(pen, h_at, py(H), h_at, py(0), "H = " + size_text(H, 1), -3, 3, TextAnchor::right);
  const double a_at = py(H) - 12;
  line(pen.cr(), px(0), py(H) - 2, px(0), a_at - 3);
  line(pen.cr(), px(A), py(H) - 2, px(A), a_at - 3);
  dimension(pen, px(0), a_at, px(A), a_at, "A = " + size_text(A, 1), 0, -3, TextAnchor::centre);
  // A channel without lips has no C to dimension (its arrows would have no direction).
  const double c_at = px(A) + 12;
  if (C > 0) {
    line(pen.cr(), px(A) + 2, py(H), c_at + 3, py(H));
    line(pen.cr(), px(A) + 2, py(H - C), c_at + 3, py(H - C));
    dimension(pen, c_at, py(H), c_at, py(H - C), "C = " + size_text(C, 1), 4, 3, TextAnchor::left);
  }
  // t's leader from the web, its text clear of the axis y.
  const double t_y = py(H * 0.3), t_x = std::max(px(t) + 16, px(s.cy_mm) + 5);
  cairo_set_line_width(cr, 0.4);
  line(cr, t_x - 2, t_y, px(t), t_y);
  arrowhead(cr, px(t), t_y, -1, 0, 3);
  pen.text(t_x, t_y + 3, "t = " + size_text(t, 2), label_size);
}

/// A pin (triangle) or a roller (triangle on a line) under the beam at x.
void support(cairo_t* cr, double x, double y, bool roller) {
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x - 6, y + 10);
  cairo_line_to(cr, x + 6, y + 10);
  cairo_close_path(cr);
  cairo_stroke(cr);
  if (roller) {
    // The wheels reach from y + 10.3 to y + 14.7, between the triangle's base and the ground line.
    // Each is stroked on its own, since an arc added to an open path would be joined to it by a
    // line.
    cairo_arc(cr, x - 3, y + 12.5, 2.2, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
    cairo_arc(cr, x + 3, y + 12.5, 2.2, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
    line(cr, x - 9, y + 15, x + 9, y + 15);
  } else {
    line(cr, x - 9, y + 10, x + 9, y + 10);
  }
}

void draw_beam(Pen& pen, const BeamFigure& b, FigureBox box) {
  // The span only decides whether to draw: the beam fills the box less 40 at each side whatever
  // its length, and the label alone tells the span.
  if (!(b.span_m > 0)) return;
  cairo_t* cr = pen.cr();
  const double left = box.x + 40, right = box.x + box.width - 40;
  const double beam_y = box.y + 50;
  cairo_set_source_rgb(cr, 0, 0, 0);
  // The load normal to the roof: arrows onto the beam, or away from it for suction.
  const bool suction = b.qn < 0;
  cairo_set_line_width(cr, 0.5);
  const double load_top = beam_y - 26, load_bottom = beam_y - 3;
  line(cr, left, load_top, right, load_top);
  const int arrows = 16;
  // The count is of intervals, so 17 arrows are drawn, one over each support included.
  for (int i = 0; i <= arrows; ++i) {
    const double x = left + (right - left) * i / arrows;
    // The shaft stops 1 short of the tip so that its square end does not show beyond the
    // arrowhead. A load of exactly 0 is drawn downwards.
    line(cr, x, suction ? load_bottom : load_top, x, suction ? load_top + 1 : load_bottom - 1);
    if (suction)
      arrowhead(cr, x, load_top, 0, -1, 3);
    else
      arrowhead(cr, x, load_bottom, 0, 1, 3);
  }
  pen.text((left + right) / 2, load_top - 5, b.qn_label, label_size, TextAnchor::centre);
  pen.text(box.x, load_top - 17, b.case_label, label_size);
  pen.text(box.x, load_top - 5, b.qt_label, label_size);
  // The beam, its supports and its rods.
  cairo_set_line_width(cr, 2);
  line(cr, left, beam_y, right, beam_y);
  cairo_set_line_width(cr, 0.6);
  support(cr, left, beam_y, false);
  support(cr, right, beam_y, true);
  for (int rod = 1; rod <= b.sag_rods; ++rod) {
    // Dividing by the rods plus one spaces them evenly and keeps them off the supports: 2 rods on
    // a beam from 40 to 340 stand at 140 and 240. With no rods the loop does not run.
    const double x = left + (right - left) * rod / (b.sag_rods + 1);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_arc(cr, x, beam_y, 2.6, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    pen.text(x, beam_y + 12, utf8(u8"サグロッド"), 6.5, TextAnchor::centre);
  }
  // The span under the supports.
  const double span_y = beam_y + 24;
  dimension(pen, left, span_y, right, span_y, b.span_label, 0, 10, TextAnchor::centre);
  // The moment diagram: w·x·(L − x)/2, a parabola with Mx at mid-span, drawn below the span.
  const double m_y = span_y + 18, depth = box.y + box.height - 22 - m_y;
  cairo_set_line_width(cr, 0.5);
  line(cr, left, m_y, right, m_y);
  cairo_move_to(cr, left, m_y);
  for (int i = 0; i <= 40; ++i) {
    const double f = i / 40.0;
    // The factor 4f(1 − f) is 0 at both ends, 0.75 at the quarter points and 1 at mid-span, so the
    // curve always reaches the full depth. The size and sign of the moment appear only in the
    // label.
    cairo_line_to(cr, left + (right - left) * f, m_y + depth * 4 * f * (1 - f));
  }
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 0.3, 0.3, 0.3, 0.25);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);
  const double mid = (left + right) / 2;
  cairo_set_line_width(cr, 0.4);
  dash_dot(cr);
  line(cr, mid, m_y, mid, m_y + depth);
  solid(cr);
  pen.text(mid + 4, m_y + depth + 9, b.mx_label, label_size);
  pen.text(left - 30, m_y + 9, utf8(u8"M図"), label_size);
}

// A zone that matches none of the three names is given the name of the general part.
std::string zone_name(const std::string& zone) {
  if (zone == "edge") return utf8(u8"周辺部");
  if (zone == "corner") return utf8(u8"隅角部");
  if (zone == "ridge-end") return utf8(u8"棟端部");
  return utf8(u8"一般部");
}

void shade(cairo_t* cr, double x, double y, double w, double h, double grey) {
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_fill(cr);
  // Black is restored so that the lines and texts drawn next do not come out in the shade's grey.
  cairo_set_source_rgb(cr, 0, 0, 0);
}

void draw_plan(Pen& pen, const PlanFigure& p, FigureBox box) {
  if (!(p.side_a_m > 0 && p.side_b_m > 0 && p.height_m > 0)) return;
  cairo_t* cr = pen.cr();
  // The longer side across the page.
  const double across = std::max(p.side_a_m, p.side_b_m), down = std::min(p.side_a_m, p.side_b_m);
  // The width set aside holds the side's dimension on the left and the notes on the right; the
  // height set aside holds the top margin and the lower dimension. A 60 x 48 m plan in a box of
  // 450 x 170 gets min(260 / 60, 130 / 48) = 2.71 per metre.
  const double scale = std::min((box.width - 190) / across, (box.height - 40) / down);
  const double w = across * scale, h = down * scale;
  const double x0 = box.x + 30, y0 = box.y + 14;
  const double a_ref = edge_reference_m(p.side_a_m, p.side_b_m, p.height_m);
  // a′ is at most the shorter side, so a strip is at most a tenth of it and opposite strips cannot
  // meet. With a′ = 20 m the strip is 2 m wide, drawn to the plan's scale.
  const double strip = 0.1 * a_ref * scale;
  const double zone_grey = 0.55, other_grey = 0.9;
  const bool edge = p.zone == "edge", corner = p.zone == "corner", ridge_end = p.zone == "ridge-end";
  // Later rectangles cover earlier ones, so the order of the shading decides what is seen. The
  // ground is white unless the general zone is the one to show.
  shade(cr, x0, y0, w, h, p.zone == "general" ? zone_grey : 1);
  if (p.zone == "general") shade(cr, x0 + strip, y0 + strip, w - 2 * strip, h - 2 * strip, zone_grey);
  // The edge strips all round, then the corners over them.
  shade(cr, x0, y0, w, strip, edge ? zone_grey : other_grey);
  shade(cr, x0, y0 + h - strip, w, strip, edge ? zone_grey : other_grey);
  shade(cr, x0, y0, strip, h, edge ? zone_grey : other_grey);
  shade(cr, x0 + w - strip, y0, strip, h, edge ? zone_grey : other_grey);
  // Corners that are not the purlin's zone get a grey between the other two, so they stand out
  // from the strips whether those are light or dark.
  for (double cx : {x0, x0 + w - strip})
    for (double cy : {y0, y0 + h - strip}) shade(cr, cx, cy, strip, strip, corner ? zone_grey : 0.8);
  // The ridge along the longer side, and its ends at the gables.
  if (ridge_end)
    for (double cx : {x0, x0 + w - strip}) shade(cr, cx, y0 + h / 2 - strip, strip, 2 * strip, zone_grey);
  // Lines are drawn after all the shading, which would otherwise paint over them.
  cairo_set_line_width(cr, 0.4);
  dash_dot(cr);
  line(cr, x0, y0 + h / 2, x0 + w, y0 + h / 2);
  solid(cr);
  pen.text(x0 + w / 2, y0 + h / 2 - 3, utf8(u8"棟"), 6.5, TextAnchor::centre);
  cairo_set_line_width(cr, 0.8);
  cairo_rectangle(cr, x0, y0, w, h);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 0.3);
  cairo_rectangle(cr, x0 + strip, y0 + strip, w - 2 * strip, h - 2 * strip);
  cairo_stroke(cr);
  // The sides, and the strip's width at a corner.
  dimension(pen, x0, y0 + h + 10, x0 + w, y0 + h + 10, size_text(across, 2) + " m", 0, 10, TextAnchor::centre);
  dimension(pen, x0 - 10, y0, x0 - 10, y0 + h, size_text(down, 2) + " m", -3, 3, TextAnchor::right);
  const double note_x = x0 + w + 14;
  // Only the shorter side is printed, as the longer one can never be the minimum. The limit of 30
  // m shows in the next line: 48 m and H 20 m print min(48, 2H = 40), then 30 m.
  pen.text(note_x, y0 + 8, utf8(u8"a′ = min(") + size_text(down, 2) + ", 2H = " + size_text(2 * p.height_m, 2) + ")",
           label_size);
  pen.text(note_x, y0 + 20, "    = " + size_text(a_ref, 2) + " m" + utf8(u8"（30 m 以下）"), label_size);
  pen.text(note_x, y0 + 32, utf8(u8"周辺部の幅 0.1a′ = ") + size_text(0.1 * a_ref, 3) + " m", label_size);
  pen.text(note_x, y0 + 50, utf8(u8"この母屋の部位：") + zone_name(p.zone), label_size + 1);
  // The key's swatch uses the same grey as the shaded zone, so the two must change together.
  shade(cr, note_x, y0 + 56, 10, 6, zone_grey);
  pen.text(note_x + 14, y0 + 62, zone_name(p.zone), label_size);
}

}  // namespace

double edge_reference_m(double side_a_m, double side_b_m, double height_m) {
  // Passing both sides spares sorting them first. The strips and the printed notes of the plan
  // both come from this one value.
  return std::min({side_a_m, side_b_m, 2 * height_m, 30.0});
}

// The height depends on the kind of figure alone, so one left blank for its sizes is given as much
// room as one drawn. It includes the caption's strip.
double figure_height(const DocumentFigure& figure) {
  if (std::holds_alternative<SectionFigure>(figure.drawing)) return 62 * document_mm;
  if (std::holds_alternative<BeamFigure>(figure.drawing)) return 62 * document_mm;
  return 66 * document_mm;
}

void draw_figure(Pen& pen, const DocumentFigure& figure, FigureBox box) {
  cairo_t* cr = pen.cr();
  // The drawings change colour, width and dashes freely; the save and the restore at the end keep
  // those changes from the rest of the page.
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  const FigureBox drawing{box.x, box.y, box.width, box.height - 14};
  std::visit(
      [&](const auto& f) {
        using F = std::decay_t<decltype(f)>;
        // The lambda is compiled once for each type of the variant, so the choice must be made at
        // compile time: a plain if would not compile with the other figure types. A type added to
        // the variant without a branch here would compile and show only its caption.
        if constexpr (std::is_same_v<F, SectionFigure>) draw_section(pen, f, drawing);
        if constexpr (std::is_same_v<F, BeamFigure>) draw_beam(pen, f, drawing);
        if constexpr (std::is_same_v<F, PlanFigure>) draw_plan(pen, f, drawing);
      },
      figure.drawing);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // The caption is placed in the full box, in the 14 withheld from the drawing, and is reached
  // even when the drawing returned early.
  pen.text(box.x + box.width / 2, box.y + box.height - 4, figure.caption, caption_size, TextAnchor::centre);
  cairo_restore(cr);
}

}  // namespace purlin
