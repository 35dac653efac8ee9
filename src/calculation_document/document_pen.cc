/*
 * Finds a proportional Japanese font through fontconfig, then measures and draws UTF-8 text in it
 * with cairo. Text first goes through the font's character set, which puts a geta mark for what
 * the font lacks, and is then cut into runs at combining marks so that a mark can stand over its
 * letter. Measuring and drawing walk the same runs, so a measured width agrees with the drawn one.
 * Face and size are state of the cairo context and must be set there before a measurement.
 */
#include "calculation_document/document_pen.h"

#include <cairo-ft.h>

#include <algorithm>

#include "codepage/cp932.h"

namespace purlin {
namespace {

constexpr const char* proportional_japanese_families[] = {"IPAPGothic", "Noto Sans CJK JP"};

// A font may carry several family names, so each index is tried until fontconfig reports no
// further one.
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
    // Both substitutions have to come before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result;
    // A shared_ptr runs its deleter even on a null pointer, hence the check inside it.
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
    // A byte that starts no character costs one geta mark and one byte, so the loop still moves
    // on.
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

namespace {

/// True for a combining mark (U+0300 to U+036F, as the macron of q̄), which stands over the
/// character before it rather than after it.
bool is_combining(std::string_view character) {
  const char32_t c = code_point_of(character);
  return c >= 0x300 && c <= 0x36f;
}

}  // namespace

void Pen::set_font(double size) {
  cairo_set_font_face(cr_, font_.face());
  cairo_set_font_size(cr_, size);
}

double Pen::advance(const std::string& settable) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr_, settable.c_str(), &extents);
  return extents.x_advance;
}

double Pen::width(std::string_view text, double size) {
  set_font(size);
  double w = 0;
  for_each_run(font_.settable(text), [&](const std::string& run, bool combining) {
    // A mark adds nothing: q̄ measures the same as q.
    if (!combining) w += advance(run);
  });
  return w;
}

void Pen::text(double x, double y, std::string_view text, double size, TextAnchor anchor) {
  const double w = width(text, size);
  if (anchor == TextAnchor::centre) x -= w / 2;
  if (anchor == TextAnchor::right) x -= w;
  set_font(size);
  // cairo sets each glyph after the one before it: a combining mark is set by itself, in the
  // middle over the last character of the run before it.
  double last_left = x, last_width = 0;
  for_each_run(font_.settable(text), [&](const std::string& run, bool combining) {
    if (combining) {
      cairo_text_extents_t mark;
      cairo_text_extents(cr_, run.c_str(), &mark);
      // The mark's ink is centred, not its origin. With the letter at 100 and 6 wide, and a mark
      // of bearing -5 and width 4, the origin goes to 100 + 3 + 3 = 106 and the ink runs from 101
      // to 105.
      cairo_move_to(cr_, last_left + last_width / 2 - (mark.x_bearing + mark.width / 2), y);
      cairo_show_text(cr_, run.c_str());
      return;
    }
    // The position is set anew from x, because showing a mark has moved cairo's current point.
    cairo_move_to(cr_, x, y);
    cairo_show_text(cr_, run.c_str());
    const std::size_t last = last_character_at(run);
    last_width = advance(run.substr(last));
    last_left = x + advance(run.substr(0, last));
    x += advance(run);
  });
}

std::size_t Pen::last_character_at(const std::string& run) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < run.size(); i += std::max<std::size_t>(1, utf8_length(std::string_view(run).substr(i))))
    at = i;
  return at;
}

void Pen::for_each_run(const std::string& settable, const std::function<void(const std::string&, bool)>& each) {
  std::string run;
  std::string_view rest = settable;
  while (!rest.empty()) {
    const std::size_t length = std::max<std::size_t>(1, utf8_length(rest));
    const std::string_view character = rest.substr(0, length);
    if (is_combining(character)) {
      // For q̄u the calls are q, the macron, then u. The run goes out first so that its last
      // letter's place is known when the mark comes.
      if (!run.empty()) each(run, false);
      run.clear();
      each(std::string(character), true);
    } else {
      run += character;
    }
    rest.remove_prefix(length);
  }
  if (!run.empty()) each(run, false);
}

void Pen::fitted(double x, double y, std::string_view text, double size, double room, TextAnchor anchor) {
  const double w = width(text, size);
  // Width grows with size, so 9 points measuring 120 in a room of 80 becomes 6. In a room of 60 it
  // would be 4.5 and is held at 5, and the text then runs past the room.
  if (w > room && w > 0) size = std::max(5.0, size * room / w);
  this->text(x, y, text, size, anchor);
}

}  // namespace purlin
