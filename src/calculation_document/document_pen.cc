#include "calculation_document/document_pen.h"

#include <cairo-ft.h>

#include <algorithm>

#include "codepage/cp932.h"

namespace purlin {
namespace {

constexpr const char* proportional_japanese_families[] = {"IPAPGothic", "Noto Sans CJK JP"};

bool has_family(FcPattern* font, const char* family) {
  FcChar8* name;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (std::string_view(reinterpret_cast<const char*>(name)) == family) return true;
  return false;
}

}  // namespace

DocumentFont::DocumentFont() {
  for (const char* family : proportional_japanese_families) {
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> wanted(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result;
    std::shared_ptr<FcPattern> found(FcFontMatch(nullptr, wanted.get(), &result),
                                     [](FcPattern* p) { if (p != nullptr) FcPatternDestroy(p); });
    // fontconfig always offers something; only the families named here are Japanese and proportional.
    if (found == nullptr || !has_family(found.get(), family)) continue;
    pattern_ = found;
    FcPatternGetCharSet(pattern_.get(), FC_CHARSET, 0, &charset_);
    face_ = {cairo_ft_font_face_create_for_pattern(pattern_.get()), cairo_font_face_destroy};
    return;
  }
}

std::string DocumentFont::settable(std::string_view text) const {
  std::string out;
  while (!text.empty()) {
    const std::size_t length = utf8_length(text);
    if (length == 0) {
      out += geta_mark_utf8;
      text.remove_prefix(1);
      continue;
    }
    const std::string_view character = text.substr(0, length);
    const bool has = charset_ != nullptr && FcCharSetHasChar(charset_, code_point_of(character));
    out += has ? character : geta_mark_utf8;
    text.remove_prefix(length);
  }
  return out;
}

double Pen::width(std::string_view text, double size) {
  cairo_set_font_face(cr_, font_.face());
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr_, font_.settable(text).c_str(), &extents);
  return extents.x_advance;
}

void Pen::text(double x, double y, std::string_view text, double size, TextAnchor anchor) {
  const double w = width(text, size);
  if (anchor == TextAnchor::centre) x -= w / 2;
  if (anchor == TextAnchor::right) x -= w;
  cairo_move_to(cr_, x, y);
  cairo_show_text(cr_, font_.settable(text).c_str());
}

void Pen::fitted(double x, double y, std::string_view text, double size, double room, TextAnchor anchor) {
  const double w = width(text, size);
  if (w > room && w > 0) size = std::max(5.0, size * room / w);
  this->text(x, y, text, size, anchor);
}

}  // namespace purlin
