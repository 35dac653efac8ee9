#include "typesetting/pdf_typesetter.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "typesetting/japanese_fonts.h"

namespace purlin {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using ScaledFont = std::unique_ptr<cairo_scaled_font_t, decltype(&cairo_scaled_font_destroy)>;

cairo_status_t append_to(void* pdf, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(pdf)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

/// Sets the characters of one page, each at its own cell, with its text kept for extraction:
/// the characters of a line in one font go out as one run of glyphs (a call to cairo for each
/// character makes the page's drawing grow with the square of its characters).
class PageSetter {
 public:
  PageSetter(cairo_t* cr, JapaneseFonts& fonts, const PageLayout& layout)
      : cr_(cr), fonts_(fonts), layout_(layout) {}

  void set(const PrintedPage& page) {
    for (const PrintedCharacter& c : page.characters) {
      if (font_unreadable_) break;
      JapaneseFonts::Letter letter = fonts_.letter_for(c.utf8);
      if (letter.face == nullptr) continue;
      cairo_scaled_font_t* font = scaled_font_for(letter.face);
      if (font != run_font_ || c.line != run_line_) show_run();
      run_font_ = font;
      run_line_ = c.line;
      add_character(font, c, letter.text);
    }
    show_run();
  }
  /// A font had no glyphs to give: the page would lack them.
  bool font_unreadable() const { return font_unreadable_; }

 private:
  cairo_scaled_font_t* scaled_font_for(cairo_font_face_t* face) {
    auto known = scaled_.find(face);
    if (known != scaled_.end()) return known->second.get();
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, layout_.font_size, layout_.font_size);
    cairo_matrix_init_identity(&identity);
    std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
        cairo_font_options_create(), cairo_font_options_destroy);
    ScaledFont font(cairo_scaled_font_create(face, &size, &identity, options.get()),
                    cairo_scaled_font_destroy);
    return scaled_.emplace(face, std::move(font)).first->second.get();
  }

  /// The glyph of one character in one font, as cairo finds it: its index, its advance and its
  /// text cluster.
  struct Shape {
    unsigned long index;
    double advance;
    cairo_text_cluster_t cluster;
  };

  /// Adds `text`, set in the cells of `c`, to the line's run.
  void add_character(cairo_scaled_font_t* font, const PrintedCharacter& c, std::string_view text) {
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(font, &extents);
    // The glyph stands in the middle of its line, on the font's own baseline.
    double baseline = layout_.top + c.line * layout_.line_pitch +
                      (layout_.line_pitch - extents.ascent - extents.descent) / 2 + extents.ascent;
    double x = layout_.left + c.column * layout_.cell_width;
    // A character made of one glyph is shaped once a font: the same glyph at (x, baseline), as
    // cairo places the first glyph of a text at the point it is given.
    auto known = shapes_.find({font, std::string(text)});
    if (known == shapes_.end()) {
      std::optional<Shape> shape = shaped(font, x, baseline, c, text);
      if (!shape) return;
      known = shapes_.emplace(std::make_pair(font, std::string(text)), *shape).first;
    }
    const Shape& shape = known->second;
    // A glyph narrower than its cells (one from a fallback font) stands in their middle.
    double spare = c.columns * layout_.cell_width - shape.advance;
    cairo_glyph_t glyph{shape.index, x, baseline};
    if (spare > 0) glyph.x += spare / 2;
    run_text_.append(text);
    run_glyphs_.push_back(glyph);
    run_clusters_.push_back(shape.cluster);
  }

  /// The one glyph of `text` in `font`; none when it has more (it is then added to the run
  /// whole) or when the font makes no glyphs.
  std::optional<Shape> shaped(cairo_scaled_font_t* font, double x, double baseline,
                              const PrintedCharacter& c, std::string_view text) {
    cairo_glyph_t* glyphs = nullptr;
    int glyph_count = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int cluster_count = 0;
    cairo_text_cluster_flags_t flags;
    // A font whose file cannot be read (changed since fontconfig looked at it) makes no glyphs;
    // cairo then says only "out of memory".
    font_unreadable_ = cairo_scaled_font_text_to_glyphs(font, x, baseline, text.data(),
                                                        static_cast<int>(text.size()), &glyphs, &glyph_count,
                                                        &clusters, &cluster_count, &flags) != CAIRO_STATUS_SUCCESS;
    if (font_unreadable_) return std::nullopt;
    cairo_text_extents_t size;
    cairo_scaled_font_glyph_extents(font, glyphs, glyph_count, &size);
    std::optional<Shape> shape;
    if (glyph_count == 1 && cluster_count == 1)
      shape = Shape{glyphs[0].index, size.x_advance, clusters[0]};
    else
      add_glyphs(c, text, {glyphs, glyphs + glyph_count}, {clusters, clusters + cluster_count},
                 size.x_advance);
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
    return shape;
  }

  /// Adds the glyphs of a character that has several, centred in its cells as one.
  void add_glyphs(const PrintedCharacter& c, std::string_view text, std::vector<cairo_glyph_t> glyphs,
                  const std::vector<cairo_text_cluster_t>& clusters, double advance) {
    double spare = c.columns * layout_.cell_width - advance;
    if (spare > 0)
      for (cairo_glyph_t& glyph : glyphs) glyph.x += spare / 2;
    run_text_.append(text);
    run_glyphs_.insert(run_glyphs_.end(), glyphs.begin(), glyphs.end());
    run_clusters_.insert(run_clusters_.end(), clusters.begin(), clusters.end());
  }

  /// Sets the run gathered so far, and starts a new one.
  void show_run() {
    if (!run_glyphs_.empty() && !font_unreadable_) {
      cairo_set_scaled_font(cr_, run_font_);
      cairo_show_text_glyphs(cr_, run_text_.data(), static_cast<int>(run_text_.size()), run_glyphs_.data(),
                             static_cast<int>(run_glyphs_.size()), run_clusters_.data(),
                             static_cast<int>(run_clusters_.size()), cairo_text_cluster_flags_t{});
    }
    run_text_.clear();
    run_glyphs_.clear();
    run_clusters_.clear();
    run_font_ = nullptr;
  }

  cairo_t* cr_;
  JapaneseFonts& fonts_;
  const PageLayout& layout_;
  std::map<cairo_font_face_t*, ScaledFont> scaled_;
  std::map<std::pair<cairo_scaled_font_t*, std::string>, Shape> shapes_;
  bool font_unreadable_ = false;
  // The run of one line in one font, in the order its characters were printed.
  cairo_scaled_font_t* run_font_ = nullptr;
  int run_line_ = -1;
  std::string run_text_;
  std::vector<cairo_glyph_t> run_glyphs_;
  std::vector<cairo_text_cluster_t> run_clusters_;
};

}  // namespace

PageLayout lay_out(const std::vector<PrintedPage>& pages, Sheet sheet) {
  int columns = least_columns, lines = 1;
  for (const PrintedPage& page : pages) {
    columns = std::max(columns, page.columns());
    lines = std::max(lines, page.lines());
  }
  double room_across = std::min({sheet.width, a4_sheet.width, letter_sheet.width}) - 2 * least_margin;
  double room_down = std::min({sheet.height, a4_sheet.height, letter_sheet.height}) - 2 * least_margin;
  double font_size = std::min(2 * room_across / columns, room_down / (lines * line_spacing));
  PageLayout layout{font_size, font_size / 2, font_size * line_spacing, 0, 0, columns, lines};
  layout.left = (sheet.width - columns * layout.cell_width) / 2;
  layout.top = (sheet.height - lines * layout.line_pitch) / 2;
  return layout;
}

Outcome<std::string> typeset_pdf(const std::vector<PrintedPage>& pages, Sheet sheet,
                                 std::string_view title) {
  JapaneseFonts fonts;
  if (!fonts.usable())
    return Failure{std::string(no_japanese_font)};
  std::string pdf;
  PageLayout layout = lay_out(pages, sheet);
  {
    Surface surface(cairo_pdf_surface_create_for_stream(append_to, &pdf, sheet.width, sheet.height),
                    cairo_surface_destroy);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                   std::string(title).c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "purlin");
    Context cr(cairo_create(surface.get()), cairo_destroy);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    PageSetter setter(cr.get(), fonts, layout);
    for (const PrintedPage& page : pages) {
      setter.set(page);
      cairo_show_page(cr.get());
    }
    cairo_surface_finish(surface.get());
    if (setter.font_unreadable())
      return Failure{std::string("the page could not be typeset: a font fontconfig lists cannot be read")};
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
      return Failure{std::string("the page could not be typeset: ") +
                     cairo_status_to_string(cairo_surface_status(surface.get()))};
  }
  return pdf;
}

}  // namespace purlin
