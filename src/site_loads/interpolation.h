#pragma once

#include <initializer_list>

/// Reading the notices' tables between their listed values.
namespace purlin {

struct TablePoint {
  double x, y;
};

/// y at x from points in rising x: linear between neighbours, the end values beyond the ends.
/// Examples: {(10, -4.3), (20, -3.2)} at 15 -> -3.75, at 5 -> -4.3.
double piecewise_linear(std::initializer_list<TablePoint> points, double x);

}  // namespace purlin
