#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

/// The pen a calculation document is written with: its proportional Japanese font, found
/// through fontconfig, and text measured and set in it.
namespace purlin {

inline constexpr double document_mm = 72.0 / 25.4;

/// UTF-8 from a u8 literal (the program's own literals are compiled to Shift-JIS).
inline std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// Why a document cannot be typeset when neither proportional Japanese font is installed.
inline constexpr std::string_view no_proportional_japanese_font =
    "no proportional Japanese font is installed (IPAPGothic or Noto Sans CJK JP)";

class DocumentFont {
 public:
  /// Looks for IPAPGothic, then Noto Sans CJK JP.
  DocumentFont();
  bool usable() const { return face_ != nullptr; }
  cairo_font_face_t* face() const { return face_.get(); }
  /// `text` as it can be set: each character the font lacks as the geta mark 〓 (which it has),
  /// never as an empty box.
  std::string settable(std::string_view text) const;

 private:
  std::shared_ptr<FcPattern> pattern_;
  FcCharSet* charset_ = nullptr;  // owned by the pattern
  std::shared_ptr<cairo_font_face_t> face_;
};

enum class TextAnchor { left, centre, right };

/// Sets text on one cairo context in the document's font.
class Pen {
 public:
  Pen(cairo_t* cr, const DocumentFont& font) : cr_(cr), font_(font) {}
  cairo_t* cr() const { return cr_; }
  /// The width of `text` at `size` points.
  double width(std::string_view text, double size);
  /// Sets `text` with its baseline at y, its left, middle or right at x.
  void text(double x, double y, std::string_view text, double size, TextAnchor anchor = TextAnchor::left);
  /// Sets `text` within `room` points: smaller, down to 5 points, when it is wider at `size`.
  void fitted(double x, double y, std::string_view text, double size, double room,
              TextAnchor anchor = TextAnchor::left);

 private:
  void set_font(double size);
  double advance(const std::string& settable);
  /// Where the last character of `run` begins.
  static std::size_t last_character_at(const std::string& run);
  /// Calls `each` with the runs of `settable` between combining marks, and with each mark by
  /// itself (`true`).
  static void for_each_run(const std::string& settable, const std::function<void(const std::string&, bool)>& each);

  cairo_t* cr_;
  const DocumentFont& font_;
};

}  // namespace purlin
