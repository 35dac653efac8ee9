#pragma once

#include <vector>

#include "check/purlin_check.h"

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

}  // namespace purlin
