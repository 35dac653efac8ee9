#pragma once

#include <string>
#include <vector>

#include "check/check_sheet.h"
#include "check/purlin_check.h"
#include "sections/selection.h"

/// Choosing sections from the catalogue by the whole check: which sections hold on this roof.
namespace purlin {

struct CheckedSection {
  LipChannel section;
  SectionProperties properties;
  CheckResult result;
};

/// The catalogue's sections for which every check holds on the roof of `roof` (its section is
/// set to each in turn), lightest first, the same mass by designation.
std::vector<CheckedSection> sections_that_hold(CheckInput roof);

/// Of the sections the tables' reading passed, those that also hold about the weak axis as
/// `purlin check --dead W` checks its long-term case G at the row's span, the table's stress and
/// deflection limit, with the request's sag rods: (sigma_x + sigma_y) / ft <= 1, and without rods
/// 5 qt L^4 / (384 E Iy) <= L / limit; their ratios kept. The load per metre is (W + own weight
/// per m2) S, the own weight counted once. The sections as they are when the weak axis is not
/// checked (a flat roof, or the tables' reading alone asked). Examples: 60 kg/m2 at 5 m, purlins
/// 1.2 m apart, slope 30, no rods: C-125x50x20x2.3 passes the tables' reading and fails here
/// (weak-axis deflection); with one rod at mid-span it holds, at 0.829.
std::vector<SelectedSection> holding_on_weak_axis(const SelectionRequest& request,
                                                  std::vector<SelectedSection> sections);

/// The sections that hold, as `purlin select --dead` lists them: the roof in words, then a line
/// a section with its mass, its largest ratio and what governs; or the line that says none does.
std::string holding_text(const CheckInput& roof, const std::vector<CheckedSection>& sections);

/// The same as one JSON object: the inputs, the units, what is not checked and the sections.
std::string holding_json(const CheckInput& roof, const std::vector<CheckedSection>& sections);

}  // namespace purlin
