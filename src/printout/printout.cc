#include "printout/printout.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <string>

#include "printout/module_place.h"
#include "print_module/module_entry.h"

namespace purlin {
namespace {

/// The module's entry, or why there is none.
Outcome<PurlinPrintEntry> load_module() {
  const std::string path = printing_module_path();
  if (::access(path.c_str(), F_OK) != 0)
    return Failure{"the printing module " + path + " is not installed"};
  // Kept loaded for the rest of the run: the print libraries may leave work behind.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr)
    return Failure{std::string("the printing module could not be loaded: ") + ::dlerror()};
  auto entry = reinterpret_cast<PurlinPrintEntry>(::dlsym(module, PURLIN_PRINT_ENTRY));
  if (entry == nullptr)
    return Failure{"the printing module " + path + " has no entry " PURLIN_PRINT_ENTRY};
  return entry;
}

}  // namespace

Outcome<Done> deliver_printout(std::string_view job, std::string_view title) {
  static const Outcome<PurlinPrintEntry> entry = load_module();  // looked for on the first only
  if (!entry) return Failure{entry.reason()};
  std::array<char, 1024> why{};
  if ((*entry)(job.data(), job.size(), title.data(), title.size(), why.data(), why.size()) == 1)
    return Done{};
  return Failure{why.data()};
}

}  // namespace purlin
