#pragma once

#include "calculation_document/calculation_document.h"
#include "calculation_document/document_pen.h"

/// The document's three figures, drawn with cairo from plain numbers, each within a box of the
/// page (points, y downwards).
namespace purlin {

struct FigureBox {
  double x, y, width, height;
};

/// The height a figure takes on the page, its caption included.
double figure_height(const DocumentFigure& figure);

void draw_figure(Pen& pen, const DocumentFigure& figure, FigureBox box);

}  // namespace purlin
