#include "printing/module_place.h"

#include <unistd.h>

#include <array>
#include <string_view>

// PURLIN_MODULE_FOLDER is given when the program is built: an absolute folder for the program
// in the build tree, or for the installed program the folder relative to the program's own
// (the install prefix is chosen at install time, and the two are installed together).
#ifndef PURLIN_MODULE_FOLDER
#error "PURLIN_MODULE_FOLDER names the folder of the printing module"
#endif

namespace purlin {
namespace {

std::string program_folder() {
  std::array<char, 4096> path{};
  ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  std::string folder(path.data(), static_cast<std::size_t>(length));
  return folder.substr(0, folder.rfind('/'));
}

}  // namespace

std::string printing_module_path() {
  constexpr std::string_view folder = PURLIN_MODULE_FOLDER;
  const std::string file = std::string(folder) + "/purlin-print.so";
  if (folder.starts_with('/')) return file;
  // Without its own folder (no /proc), the installed program has no place to look.
  const std::string program = program_folder();
  if (program.empty()) return {};
  return program + "/" + file;
}

}  // namespace purlin
