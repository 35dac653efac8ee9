#pragma once

#include <vector>

#include "sections/lip_channel.h"

/// The standard light-gauge lip channels: the catalogue the program chooses sections from.
namespace purlin {

/// Every section of the catalogue, largest web first, in the order the tables list them.
const std::vector<LipChannel>& lip_channel_catalogue();

}  // namespace purlin
