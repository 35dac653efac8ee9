// How long a delivery may take, as PURLIN_PRINT_TIMEOUT says.
#include "printing/delivery_process.h"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace purlin {
namespace {

TEST(DeliveryProcess, TheBoundIsWholeSecondsFromOneToAnHourElseThirty) {
  const struct {
    const char* setting;  // nullptr: unset
    double seconds;
  } cases[] = {
      {nullptr, 30}, {"1", 1}, {"3600", 3600}, {"45", 45},
      {"0", 30}, {"3601", 30}, {"-5", 30}, {"", 30}, {"2.5", 30}, {"10s", 30}, {"ten", 30},
  };
  for (const auto& c : cases) {
    // The loop changes this process's own environment, so print_wait_seconds() must read the
    // variable at each call: a value remembered from the first, unset case would be 30 and fail at
    // "1", "3600" and "45".
    if (c.setting != nullptr) ::setenv("PURLIN_PRINT_TIMEOUT", c.setting, 1); else ::unsetenv("PURLIN_PRINT_TIMEOUT");
    EXPECT_EQ(print_wait_seconds(), c.seconds) << (c.setting != nullptr ? c.setting : "unset");
  }
  ::unsetenv("PURLIN_PRINT_TIMEOUT");
}

}  // namespace
}  // namespace purlin
