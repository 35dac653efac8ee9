#pragma once

#include <cstdint>

#include "record/field_read.h"
#include "report/table_request.h"

namespace purlin {

/// The answers of one calculation, kept by the dialog for the whole run.
struct LoadTableInput {
  std::int32_t stress_choice = 0;  // 1: long-term 1600 kg/cm2, 2: 1400 kg/cm2
  std::int32_t print_choice = 0;   // 1: to the printer, 2: to the screen
  PurlinName purlin_name{};        // as typed, blank padded
  float slope = 0;                 // roof slope number: 25 is a rise of 2.5 in 10
  float ix = 0;                    // second moment of area, cm4
  float zx = 0;                    // section modulus, cm3

  float allowable_stress() const { return stress_choice == 1 ? 1600.0f : 1400.0f; }
  /// The table the answers ask for: purlins 1 m apart, loads in kg/m2.
  TableRequest request() const { return {purlin_name, {allowable_stress(), slope, ix, zx}, {}}; }
};

}  // namespace purlin
