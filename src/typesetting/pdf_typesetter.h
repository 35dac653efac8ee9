#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "typesetting/line_printer.h"
#include "runtime/outcome.h"

/// Sets printed pages in type as a PDF document, one page of the line printer to a sheet.
namespace purlin {

/// A sheet of paper, in PostScript points.
struct Sheet {
  double width;
  double height;
};

inline constexpr Sheet a4_sheet{595.2756, 841.8898};
inline constexpr Sheet letter_sheet{612.0, 792.0};
inline constexpr double millimetre = 72.0 / 25.4;
inline constexpr double least_margin = 12 * millimetre;
inline constexpr int least_columns = 80;
/// Line pitch over the font size: the full-width characters of two lines never touch.
inline constexpr double line_spacing = 1.1;

/// Where the type stands on every sheet of a job. The same block of lines fits A4, US Letter and
/// the sheet itself with at least 12 mm to spare on every side, at least 80 columns across, and
/// the font is as large as that allows. A half-width character takes one cell and a full-width
/// character exactly two.
struct PageLayout {
  double font_size;  // the em, in points: two cells
  double cell_width;
  double line_pitch;
  double left;       // the left edge of column 0
  double top;        // the top of line 0
  int columns;
  int lines;
};

PageLayout lay_out(const std::vector<PrintedPage>& pages, Sheet sheet);

/// The PDF of `pages`, or why it could not be made. The title is the document's title, in UTF-8.
Outcome<std::string> typeset_pdf(const std::vector<PrintedPage>& pages, Sheet sheet,
                                 std::string_view title);

}  // namespace purlin
