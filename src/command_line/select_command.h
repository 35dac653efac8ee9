#pragma once

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

/// `purlin select`: the lightest sections of the catalogue that carry a roof load at a span.
namespace purlin {

/// The options of `purlin select`, as typed.
struct SelectOptions {
  std::optional<std::string> load, span;
  std::string limit = "200";
  std::string stress = "1600";
  std::string slope = "0";
  std::string spacing = "1";
  std::string units = "kgf";
  std::string format = "text";
  bool no_self_weight = false;
};

/// Declares the options of the command.
void add_select_options(CLI::App& select, SelectOptions& options);

/// Writes the sections that carry the load, lightest first, as text or JSON; the exit status,
/// 1 when none does. A usage error is thrown as UsageError.
int run_select(const SelectOptions& options);

}  // namespace purlin
