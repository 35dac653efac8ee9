#pragma once

#include <string>

/// `purlin sections`: the catalogue of standard lip channels.
namespace purlin {

/// Writes the catalogue in `format` (text, csv or json), whose figures are in cm units and kg/m
/// whatever `units` (kgf or si) say; the exit status.
int run_sections(const std::string& format, const std::string& units);

}  // namespace purlin
