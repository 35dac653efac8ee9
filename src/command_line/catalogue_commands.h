#pragma once

#include <optional>
#include <string>

/// `purlin sections` and `purlin select`: the catalogue of lip channels, and the choice from it.
namespace purlin {

/// Writes the catalogue in `format` (text, csv or json); the exit status.
int run_sections(const std::string& format);

/// The options of `purlin select`, as typed.
struct SelectOptions {
  std::optional<std::string> load, span;
  std::string limit = "200";
  std::string stress = "1600";
  std::string slope = "0";
};

/// Writes the sections that carry the load, lightest first; the exit status, 1 when none does.
int run_select(const SelectOptions& options);

}  // namespace purlin
