#pragma once

#include <string>
#include <vector>

#include "check/check_sheet.h"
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

/// The sections that hold, as `purlin select --dead` lists them: the roof in words, then a line
/// a section with its mass, its largest ratio and what governs; or the line that says none does.
std::string holding_text(const CheckInput& roof, const std::vector<CheckedSection>& sections);

/// The same as one JSON object: the inputs, the units, what is not checked and the sections.
std::string holding_json(const CheckInput& roof, const std::vector<CheckedSection>& sections);

}  // namespace purlin
