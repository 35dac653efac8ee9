/*
 * Interpolates on the first segment whose right end reaches x, clamping outside the table.
 */
#include "site_loads/interpolation.h"

namespace purlin {

double piecewise_linear(std::initializer_list<TablePoint> points, double x) {
  const TablePoint* p = points.begin();
  // Needs at least one point, as the first is read untested.
  if (x <= p->x) return p->y;
  for (; p + 1 != points.end(); ++p) {
    const TablePoint a = p[0], b = p[1];
    if (x <= b.x) return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
  }
  return p->y;
}

}  // namespace purlin
