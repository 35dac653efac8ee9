#include "print/printout.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>

#include "print/print_module.h"

namespace purlin {
namespace {

/// Where the module stands beside the program: installed, in lib/purlin under the program's
/// prefix; in the build tree, in lib/purlin beside the program. Only these places are looked
/// at, so nothing in the environment can choose what code is loaded.
constexpr const char* module_places[] = {"/../lib/purlin/purlin-print.so",
                                         "/lib/purlin/purlin-print.so"};

std::string program_folder() {
  std::array<char, 4096> path{};
  ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  std::string folder(path.data(), static_cast<std::size_t>(length));
  return folder.substr(0, folder.rfind('/'));
}

/// The module's entry, or why there is none.
struct LoadedModule {
  PurlinPrintEntry entry = nullptr;
  std::string failure;
};

LoadedModule load_module() {
  const std::string folder = program_folder();
  for (const char* place : module_places) {
    const std::string path = folder + place;
    if (::access(path.c_str(), F_OK) != 0) continue;
    // Kept loaded for the rest of the run: the print libraries may leave work behind.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
      return {nullptr, std::string("the printing module could not be loaded: ") + ::dlerror()};
    auto entry = reinterpret_cast<PurlinPrintEntry>(::dlsym(module, PURLIN_PRINT_ENTRY));
    if (entry == nullptr)
      return {nullptr, "the printing module " + path + " has no entry " PURLIN_PRINT_ENTRY};
    return {entry, {}};
  }
  return {nullptr, "the printing module purlin-print.so is not installed beside the program"};
}

}  // namespace

std::string deliver_printout(std::string_view job, std::string_view title) {
  static const LoadedModule module = load_module();  // looked for on the first printout only
  if (module.entry == nullptr) return module.failure;
  std::array<char, 1024> why{};
  if (module.entry(job.data(), job.size(), title.data(), title.size(), why.data(), why.size()) == 1)
    return {};
  return why.data();
}

}  // namespace purlin
