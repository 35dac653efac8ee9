#pragma once

#include <string>
#include <vector>

/// Files as bytes, for the tests.
namespace purlin::testing {

/// The bytes of the file at `path`; empty when it cannot be read.
std::string contents_of(const std::string& path);

/// Writes `bytes` as the file at `path`.
void write_contents(const std::string& path, const std::string& bytes);

/// The names in `folder`, sorted; none when it cannot be read.
std::vector<std::string> names_in(const std::string& folder);

/// What the shell command `command` writes to its standard output (a tool that reads a file
/// the program wrote: pdfinfo, pdftotext).
std::string output_of(const std::string& command);

}  // namespace purlin::testing
