// The printing module's entries as the program sees them: the built shared object, loaded in the test's own
// process, and its entries called as the program calls them.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "printing/module_contract.h"

namespace purlin {
namespace {

/// The module's font libraries keep caches for the life of the process; they are given back at
/// the end of the tests, so that a leak checker sees only what the module itself has lost.
class ModuleFontLibrariesShutdown : public ::testing::Environment {
 public:
  void TearDown() override {
    void* module = ::dlopen(PURLIN_PRINT_MODULE, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (module == nullptr) return;
    for (const char* shutdown : {"cairo_debug_reset_static_data", "FcFini"})
      if (void* function = ::dlsym(module, shutdown)) reinterpret_cast<void (*)()>(function)();
  }
};
[[maybe_unused]] auto* const module_font_libraries_shutdown =
    ::testing::AddGlobalTestEnvironment(new ModuleFontLibrariesShutdown);

void append(void* sink, const char* bytes, std::size_t length) {
  static_cast<std::string*>(sink)->append(bytes, length);
}

class ModuleEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = ::dlopen(PURLIN_PRINT_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << ::dlerror();
    typeset_ = reinterpret_cast<PurlinTypesetEntry>(::dlsym(module_, PURLIN_TYPESET_ENTRY));
    print_ = reinterpret_cast<PurlinPrintEntry>(::dlsym(module_, PURLIN_PRINT_ENTRY));
    chart_ = reinterpret_cast<PurlinChartEntry>(::dlsym(module_, PURLIN_CHART_ENTRY));
  }
  // The module stays loaded, as in the program: its libraries may leave work behind.

  void* module_ = nullptr;
  PurlinTypesetEntry typeset_ = nullptr;
  PurlinPrintEntry print_ = nullptr;
  PurlinChartEntry chart_ = nullptr;
};

TEST_F(ModuleEntries, TheProgramFindsEveryEntryByItsName) {
  EXPECT_NE(typeset_, nullptr);
  EXPECT_NE(print_, nullptr);
  EXPECT_NE(chart_, nullptr);
}

TEST_F(ModuleEntries, AJobIsTypesetAsAPdfOnTheSheetAsked) {
  ASSERT_NE(typeset_, nullptr);
  const std::string job = "  1.00    9235    8312\r\n\r\n\f\b \r\r\n";
  const std::string title = "C-100x50x20x2.3";
  std::string pdf;
  std::array<char, 256> why{};
  EXPECT_EQ(typeset_(job.data(), job.size(), title.data(), title.size(), "a4", &append, &pdf, why.data(),
                     why.size()),
            1)
      << why.data();
  EXPECT_TRUE(pdf.starts_with("%PDF-")) << pdf.substr(0, 16);
}

TEST_F(ModuleEntries, WhyAnEntryFailedIsCutToTheRoomGivenAndEndedByANul) {
  ASSERT_NE(typeset_, nullptr);
  const std::string job = "  1.00\r\n";
  const std::pair<std::size_t, std::string> rooms[] = {
      {256, "the paper a9x is not one the system knows"},
      {10, "the paper"},  // nine bytes and the NUL
      {1, ""},
  };
  for (const auto& [room, said] : rooms) {
    std::string pdf;
    std::array<char, 300> why;
    why.fill('#');
    EXPECT_EQ(typeset_(job.data(), job.size(), "", 0, "a9x", &append, &pdf, why.data(), room), 0);
    EXPECT_EQ(std::string(why.data()), said) << room;
    EXPECT_EQ(why[room], '#') << "nothing is written past the room of " << room;
    EXPECT_EQ(pdf, "");
  }
}

}  // namespace
}  // namespace purlin
