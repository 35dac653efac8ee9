#pragma once

#include <string>
#include <vector>

#include "sections/selection.h"

/// A selection from the catalogue as `purlin select` writes it: a text for the engineer, or one
/// JSON object.
namespace purlin {

/// What a selection was asked: the request and the span as given (the request keeps only the
/// row that span is read at).
struct SelectionAsked {
  SelectionRequest request;
  float span_m = 0;
};

/// The sections that carry the load, lightest first, a line each with their mass, own weight,
/// needed load, both loads and which governs; or the line that says none does.
std::string selection_text(const SelectionAsked& asked, const std::vector<SelectedSection>& sections);

/// The same as one JSON object: the inputs, the units, what is not checked and the sections.
std::string selection_json(const SelectionAsked& asked, const std::vector<SelectedSection>& sections);

}  // namespace purlin
