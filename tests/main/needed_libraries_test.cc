// The program's own link: what it needs at start. The libraries of pages, charts and paper
// belong to the printing module, loaded when the program first prints or draws.
#include <gtest/gtest.h>

#include "support/files.h"

namespace purlin::testing {
namespace {

TEST(NeededLibraries, TheProgramNamesNoLibraryOfTheModule) {
  const std::string needed = output_of("readelf -d '" PURLIN_EXECUTABLE "'");
  ASSERT_NE(needed.find("[libc.so.6]"), std::string::npos) << needed;  // readelf read it
  for (const char* library : {"libcairo", "libfontconfig", "libpaper", "libcups", "libfreetype", "libxlsxwriter"})
    EXPECT_EQ(needed.find(library), std::string::npos) << library << " in\n" << needed;
}

}  // namespace
}  // namespace purlin::testing
