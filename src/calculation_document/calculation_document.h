#pragma once

#include <string>
#include <variant>
#include <vector>

#include "runtime/outcome.h"

/// A calculation document as plain pages: headed parts of text, ruled tables and figures drawn
/// from plain numbers, typeset on A4 portrait in a proportional Japanese font, with a cover and
/// its contents and a title block on every page. It knows nothing of what is calculated: the
/// caller gives every text already made, in UTF-8.
namespace purlin {

/// Lines of text; a line too long for the page is broken where it reaches the right margin.
struct DocumentText {
  std::vector<std::string> lines;
};

/// A heading within a part.
struct DocumentHeading {
  std::string text;
};

/// How a column's cells stand: from the left, in the middle, or numbers with their decimal
/// points one under another (a cell that is no number stands in the middle).
enum class ColumnAlign { left, centre, decimal };

struct DocumentColumn {
  std::string header;  // the unit in the header, as "Mx (kN·m)"
  double width_mm = 20;
  ColumnAlign align = ColumnAlign::decimal;
};

/// A table with rules; it goes on over the next page, its header repeated, when it does not fit.
struct DocumentTable {
  std::vector<DocumentColumn> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> marked;  // per row: set on a shaded ground (a failing member); may be shorter
};

/// The section of a lip channel with its dimensions (mm) and its axes x and y; the axis y
/// stands `cy_mm` from the back of the web.
struct SectionFigure {
  double height_mm = 0, flange_mm = 0, lip_mm = 0, thickness_mm = 0, cy_mm = 0;
};

/// The purlin as a simply supported beam: its supports, its sag rods (0, 1 at mid-span, 2 at
/// the thirds), the load normal to the roof drawn downwards (or upwards for suction, `qn`
/// below 0) with its label, the load along the roof named, and the moment diagram with Mx at
/// mid-span.
struct BeamFigure {
  double span_m = 0;
  int sag_rods = 0;
  double qn = 0;
  std::string case_label, qn_label, qt_label, mx_label, span_label;
};

/// The roof plan, its sides (m), the edge strips 0.1a′ wide (a′ from the shorter side and H),
/// and the purlin's zone (general, edge, corner or ridge-end) named and shaded.
struct PlanFigure {
  double side_a_m = 0, side_b_m = 0, height_m = 0;
  std::string zone;
};

/// A figure with its caption; one whose sizes are not above 0 is left blank, its caption kept,
/// since nothing true can be drawn of it.
struct DocumentFigure {
  std::variant<SectionFigure, BeamFigure, PlanFigure> drawing;
  std::string caption;
};

using DocumentBlock = std::variant<DocumentHeading, DocumentText, DocumentTable, DocumentFigure>;

/// A part begins a page and is an entry of the contents; its title block names its purlin's
/// mark and section (empty for a part of the whole building).
struct DocumentPart {
  std::string title;
  std::string mark, section;
  std::vector<DocumentBlock> blocks;
};

struct CalculationDocument {
  std::string project, site, designer, date, note;
  std::string program;  // "purlin 4.30"
  std::vector<DocumentPart> parts;
};

/// a′ = min(the plan's shorter side, 2H), at most 30 m: the width the edge strips are a tenth
/// of. Examples: 48 x 60 m, H 10 m -> 20 m; 48 x 60 m, H 20 m -> 30 m (40 m, at most 30);
/// 12 x 30 m, H 10 m -> 12 m.
double edge_reference_m(double side_a_m, double side_b_m, double height_m);

/// The document's PDF: the cover with the contents, then every part from a new page; each page
/// with its title block. Its metadata: the title "PROJECT 母屋の構造計算書", the designer as
/// its author and the program as its creator. Fails when no proportional Japanese font
/// (IPAPGothic or Noto Sans CJK JP) is installed, or cairo cannot make the file.
Outcome<std::string> typeset_calculation_document(const CalculationDocument& document);

}  // namespace purlin
