#include "printing/unprinted_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include "runtime/printable.h"
#include "runtime/whole_file.h"

namespace purlin {
namespace {

std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* user = ::getpwuid(::getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

/// Makes `path` and the folders above it that are missing; kept printouts are the user's own.
Outcome<Done> make_folders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
      return Failure{"the folder " + printable(folder) + " could not be made (" + std::strerror(errno) + ")"};
    if (slash == std::string::npos) return Done{};
  }
}

/// The section name as a part of a file name, which the date begins: letters, digits, ".", "_"
/// and "-", every other byte "_", so the name is safe in any shell and on any file system.
std::string file_name_part(std::string_view title) {
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
  std::string part;
  for (char c : title) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
    part += kept ? c : '_';
  }
  return part.empty() ? "purlin" : part;
}

constexpr int last_copy = 1000;  // -2 ... -1000 tell printouts of one second and name apart

/// The longest name a file in `folder` may have, as its file system says.
std::size_t longest_name_in(const std::string& folder) {
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

/// The name without its copy number and ending: the date and time whole, and as much of the
/// section's part as leaves room, in `longest` bytes, for the last copy's number and `ending`.
std::string name_stem(const std::string& time, std::string part, const std::string& ending,
                      std::size_t longest) {
  const std::size_t fixed = time.size() + 1 + 1 + std::to_string(last_copy).size() + ending.size();
  part.resize(std::min(part.size(), longest > fixed ? longest - fixed : 0));
  if (part.empty()) return time;
  std::string stem = time;
  stem.append("-").append(part);
  return stem;
}

std::string time_part(std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

Outcome<std::string> unprinted_folder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  std::string base = data_home != nullptr && data_home[0] == '/' ? data_home : "";
  if (base.empty()) {
    const std::string home = home_folder();
    if (home.empty()) return Failure{"there is no home folder to keep it in"};
    base = home + "/.local/share";
  }
  while (!base.empty() && base.back() == '/') base.pop_back();  // "/" too: never "//purlin"
  return base + "/purlin/unprinted";
}

Outcome<std::string> keep_unprinted(std::string_view document, KeptForm form,
                                    std::string_view title, std::time_t when) {
  Outcome<std::string> folder = unprinted_folder();
  if (!folder) return folder;
  Outcome<Done> made = make_folders(*folder);
  if (!made) return Failure{made.reason()};
  const std::string ending = form == KeptForm::pdf ? ".pdf" : ".prn";
  const std::string stem = name_stem(time_part(when), file_name_part(title), ending, longest_name_in(*folder));
  std::vector<std::string> names{stem + ending};
  for (int copy = 2; copy <= last_copy; ++copy) names.push_back(stem + "-" + std::to_string(copy) + ending);
  const NewFile kept = write_new_file(*folder, names, document, 0600);
  if (kept.error == 0) return kept.path;
  if (kept.error == EEXIST) return Failure{"every name for it in " + printable(*folder) + " is taken"};
  return Failure{"the file " + printable(kept.path) + " could not be written (" + std::strerror(kept.error) + ")"};
}

}  // namespace purlin
