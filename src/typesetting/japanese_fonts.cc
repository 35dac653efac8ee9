/*
 * Finds a font face for each character through fontconfig. The constructor tries the listed
 * families in order and keeps the first one really installed as main_. face_for asks that font's
 * charset first, then fallback_for, which looks through the fonts already kept in fallbacks_ and
 * searches the installed ones only when none of those has the character. letter_for builds on
 * face_for and swaps in the geta mark when no face is found. Callers get bare face pointers, which
 * the Font entries held here keep alive.
 */
#include "typesetting/japanese_fonts.h"

#include <cairo-ft.h>

#include "codepage/cp932.h"

namespace purlin {
namespace {

constexpr const char* japanese_monospace_families[] = {"IPAGothic", "Noto Sans Mono CJK JP"};

std::shared_ptr<FcPattern> owned(FcPattern* pattern) {
  // A shared_ptr given its own deleter runs it even for a null pointer, hence the test.
  return {pattern, [](FcPattern* p) { if (p != nullptr) FcPatternDestroy(p); }};
}

/// Fills in what the user's configuration and fontconfig's defaults say of `pattern`.
void substitute(FcPattern* pattern) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
}

/// The installed font fontconfig would choose for `pattern`, made ready to render.
std::shared_ptr<FcPattern> match(FcPattern* pattern) {
  substitute(pattern);
  FcResult result;
  return owned(FcFontMatch(nullptr, pattern, &result));
}

bool has_family(FcPattern* font, const char* family) {
  FcChar8* name;
  // A font can carry several family names, so every index is tried until fontconfig has no further
  // value.
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (std::string_view(reinterpret_cast<const char*>(name)) == family) return true;
  return false;
}

}  // namespace

JapaneseFonts::Font JapaneseFonts::font_from(FcPattern* matched) {
  Font font;
  font.pattern = owned(FcPatternDuplicate(matched));
  FcChar8* text;
  if (FcPatternGetString(matched, FC_FAMILY, 0, &text) == FcResultMatch)
    font.family = reinterpret_cast<const char*>(text);
  // Read from the duplicate, not from `matched`: the charset belongs to the pattern it is read
  // from and must live as long as this Font.
  FcPatternGetCharSet(font.pattern.get(), FC_CHARSET, 0, &font.charset);
  font.face = {cairo_ft_font_face_create_for_pattern(font.pattern.get()), cairo_font_face_destroy};
  return font;
}

JapaneseFonts::JapaneseFonts() {
  for (const char* family : japanese_monospace_families) {
    std::shared_ptr<FcPattern> wanted = owned(FcPatternCreate());
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    std::shared_ptr<FcPattern> found = match(wanted.get());
    // fontconfig always offers something; only the families named here have the widths.
    if (found != nullptr && has_family(found.get(), family)) {
      main_ = font_from(found.get());
      return;
    }
  }
}

cairo_font_face_t* JapaneseFonts::face_for(char32_t character) {
  if (main_.charset != nullptr && FcCharSetHasChar(main_.charset, character))
    return main_.face.get();
  Font* fallback = fallback_for(character);
  return fallback != nullptr ? fallback->face.get() : nullptr;
}

JapaneseFonts::Letter JapaneseFonts::letter_for(std::string_view character) {
  if (cairo_font_face_t* face = face_for(code_point_of(character))) return {face, character};
  return {face_for(code_point_of(geta_mark_utf8)), geta_mark_utf8};
}

JapaneseFonts::Font* JapaneseFonts::fallback_for(char32_t character) {
  for (Font& font : fallbacks_)
    if (FcCharSetHasChar(font.charset, character)) return &font;
  std::shared_ptr<FcPattern> wanted = owned(FcNameParse(
      reinterpret_cast<const FcChar8*>("monospace:lang=ja")));
  std::shared_ptr<FcCharSet> needed(FcCharSetCreate(), FcCharSetDestroy);
  FcCharSetAddChar(needed.get(), character);
  FcPatternAddCharSet(wanted.get(), FC_CHARSET, needed.get());
  substitute(wanted.get());
  FcResult result;
  // FcFalse leaves the list untrimmed, best match first, so a font is not dropped for adding
  // little coverage to those before it.
  std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> candidates(
      FcFontSort(nullptr, wanted.get(), FcFalse, nullptr, &result), FcFontSetDestroy);
  if (candidates == nullptr) return nullptr;
  for (int i = 0; i < candidates->nfont; ++i) {
    FcCharSet* charset;
    // Sorting only ranks the fonts by the wanted charset, so each candidate is still checked for
    // the character itself.
    if (FcPatternGetCharSet(candidates->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch ||
        !FcCharSetHasChar(charset, character))
      continue;
    std::shared_ptr<FcPattern> ready =
        owned(FcFontRenderPrepare(nullptr, wanted.get(), candidates->fonts[i]));
    // Growing the vector may move its entries, so the pointer returned holds only until the next
    // fallback is added; the face stays put.
    fallbacks_.push_back(font_from(ready.get()));
    return &fallbacks_.back();
  }
  return nullptr;
}

}  // namespace purlin
