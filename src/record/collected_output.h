#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "record/device.h"

namespace purlin {

/// A device that keeps what a unit writes, for whoever hands it on: a print job, a report made
/// in memory (a table is a few kilobytes).
class CollectedOutput final : public OutputDevice {
 public:
  WriteOutcome write(std::string_view bytes) override {
    bytes_.append(bytes);
    return WriteOutcome::written;
  }
  /// What was written since the last take.
  std::string take() { return std::exchange(bytes_, {}); }

 private:
  std::string bytes_;
};

}  // namespace purlin
