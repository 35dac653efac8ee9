#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace purlin::testing {

/// fontconfig and cairo keep caches for the life of the process; a test program that sets type
/// in process gives them back at its end with this, so that a leak checker sees only what the
/// program's own code has lost. Register it once: ::testing::AddGlobalTestEnvironment(new ...).
class FontLibrariesShutdown : public ::testing::Environment {
 public:
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};

}  // namespace purlin::testing
