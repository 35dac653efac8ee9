#pragma once

#include <string>

/// Files as bytes, for the tests.
namespace purlin::testing {

/// The bytes of the file at `path`; empty when it cannot be read.
std::string contents_of(const std::string& path);

/// Writes `bytes` as the file at `path`.
void write_contents(const std::string& path, const std::string& bytes);

}  // namespace purlin::testing
