// The manual page stays true as the program changes: it names every exit status the program
// can end with and every environment variable it reads, it carries the program's version, and
// it renders without a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "runtime/exit_status.h"
#include "runtime/version.h"
#include "support/files.h"

namespace purlin {
namespace {

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The text of section `name` of the manual, up to the next section.
std::string section(const std::string& manual, const std::string& name) {
  std::size_t start = manual.find("\n.SH " + name + "\n");
  if (start == std::string::npos) return {};
  std::size_t end = manual.find("\n.SH ", start + 1);
  return manual.substr(start, end - start);
}

TEST(ManualPage, NamesEveryExitStatus) {
  const std::string statuses = section(contents(PURLIN_MANUAL), "EXIT STATUS");
  for (int status : {exit_normal_end, exit_io_failure, exit_usage_error,
                     exit_invalid_operation, exit_divide_by_zero, exit_overflow})
    EXPECT_NE(statuses.find("\n.B " + std::to_string(status) + "\n"), std::string::npos) << status;
}

TEST(ManualPage, NamesEveryEnvironmentVariableTheProgramReads) {
  // The program's own reads, and those of the print system's library on its behalf.
  std::set<std::string> variables = {"PATH", "LPDEST", "PRINTER", "CUPS_SERVER", "LC_ALL",
                                     "LC_CTYPE", "LANG"};
  const std::string read = "getenv(\"";
  for (const auto& file : std::filesystem::recursive_directory_iterator(PURLIN_SOURCE_DIR)) {
    const std::string code = contents(file.path());
    for (std::size_t at = 0; (at = code.find(read, at)) != std::string::npos;) {
      at += read.size();
      variables.insert(code.substr(at, code.find('"', at) - at));
    }
  }
  const std::string environment = section(contents(PURLIN_MANUAL), "ENVIRONMENT");
  for (const std::string& variable : variables)
    EXPECT_NE(environment.find(variable), std::string::npos) << variable;
}

#ifdef PURLIN_GROFF
TEST(ManualPage, RendersWithoutAWarning) {
  // A warning is a line the reader sees broken, or a character shown as nothing.
  EXPECT_EQ(testing::output_of(std::string(PURLIN_GROFF) + " -man -ww -z " PURLIN_MANUAL " 2>&1"), "");
}
#endif

#ifdef PURLIN_MANDOC
TEST(ManualPage, PassesMandocsLint) {
  // The package's check lints the installed page the same way; a style message fails it too.
  EXPECT_EQ(testing::output_of(std::string(PURLIN_MANDOC) + " -Tlint " PURLIN_MANUAL " 2>&1"), "");
}
#endif

TEST(ManualPage, CarriesTheProgramsVersion) {
  EXPECT_NE(contents(PURLIN_MANUAL).find("\"purlin " PURLIN_VERSION "\""), std::string::npos);
}

}  // namespace
}  // namespace purlin
