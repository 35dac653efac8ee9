#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// The fonts printouts and charts are set in: one Japanese monospace font in which every
/// full-width character is exactly two half-width cells wide, found through fontconfig, and for
/// the few characters it lacks, whichever installed font has them.
namespace purlin {

/// Why nothing can be set in type when neither Japanese font is installed.
inline constexpr std::string_view no_japanese_font =
    "no Japanese monospace font is installed (IPAGothic or Noto Sans Mono CJK JP)";

class JapaneseFonts {
 public:
  /// Looks for IPAGothic, then Noto Sans Mono CJK JP.
  JapaneseFonts();
  JapaneseFonts(const JapaneseFonts&) = delete;
  JapaneseFonts& operator=(const JapaneseFonts&) = delete;

  /// False when neither Japanese font is installed: a printout would show empty boxes.
  bool usable() const { return main_.face != nullptr; }
  const std::string& family() const { return main_.family; }
  /// The Japanese font itself; null when it is not usable.
  cairo_font_face_t* main_face() const { return main_.face.get(); }

  /// The face to set `character` in: the main font when it has a glyph for it, else the first
  /// installed font that has one; null when no font has.
  cairo_font_face_t* face_for(char32_t character);

  /// One character as it is set: its face and the text set in it.
  struct Letter {
    cairo_font_face_t* face;  // null when not even the geta mark can be set
    std::string_view text;
  };
  /// How `character` (one UTF-8 character) is set: in a font that has it, else as the geta
  /// mark, never as an empty box.
  Letter letter_for(std::string_view character);

 private:
  struct Font {
    std::string family;
    FcCharSet* charset = nullptr;  // owned by `pattern`
    std::shared_ptr<FcPattern> pattern;
    std::shared_ptr<cairo_font_face_t> face;
  };
  static Font font_from(FcPattern* matched);
  Font* fallback_for(char32_t character);

  Font main_;
  std::vector<Font> fallbacks_;
};

}  // namespace purlin
