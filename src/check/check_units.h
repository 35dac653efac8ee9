#pragma once

#include "calc/load_calculation.h"

/// The check's figures in the units asked, from its N and mm: the sheet and the JSON show them
/// alike.
namespace purlin {

/// One kg/cm2 in N/mm2.
inline constexpr double n_mm2_per_kg_cm2 = 0.0980665;

struct CheckUnits {
  LoadUnits units;

  bool si() const { return units == LoadUnits::si; }
  const char* area_unit() const { return si() ? "N/m2" : "kg/m2"; }
  const char* line_unit() const { return si() ? "N/m" : "kgf/m"; }
  /// A moment's unit as the sheet writes it, "kN・m"; the JSON's has a blank, "kN m".
  const char* moment_unit() const { return si() ? "kN・m" : "kgf・m"; }
  const char* moment_unit_json() const { return si() ? "kN m" : "kgf m"; }
  const char* stress_unit() const { return si() ? "N/mm2" : "kg/cm2"; }
  const char* force_unit() const { return si() ? "N" : "kgf"; }
  double area(double n_m2) const { return si() ? n_m2 : n_m2 / newtons_per_kgf; }
  double line(double n_m) const { return si() ? n_m : n_m / newtons_per_kgf; }
  double moment(double n_mm) const { return si() ? n_mm / 1e6 : n_mm / newtons_per_kgf / 1000; }
  double stress(double n_mm2) const { return si() ? n_mm2 : n_mm2 / n_mm2_per_kg_cm2; }
  double force(double n) const { return si() ? n : n / newtons_per_kgf; }
  // The sheet's decimals: an area load to 0.1 N/m2 or 0.01 kg/m2, a line load to 0.1 N/m or 0.01 kgf/m, a moment to 1 N m or 0.1 kgf m,
  // a stress to 0.1 N/mm2 or 1 kg/cm2, a force to 1 N or 0.1 kgf.
  int area_decimals() const { return si() ? 1 : 2; }
  int line_decimals() const { return si() ? 1 : 2; }
  int moment_decimals() const { return si() ? 3 : 1; }
  int stress_decimals() const { return si() ? 1 : 0; }
  int force_decimals() const { return si() ? 0 : 1; }
};

}  // namespace purlin
