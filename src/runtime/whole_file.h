#pragma once

#include <string>
#include <string_view>

#include "runtime/outcome.h"

/// Files written whole or not at all.
namespace purlin {

/// Writes `bytes` as the file `path`: into a new file beside it first, renamed over `path`
/// when it is complete. A failure leaves any old file as it was and no part of the new one.
Outcome<Done> write_whole_file(const std::string& path, std::string_view bytes);

}  // namespace purlin
