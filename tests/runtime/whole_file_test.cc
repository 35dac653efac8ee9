// -o through symbolic links and descriptors' names, end to end: a chain is followed as far as
// the system follows one, and no further; a link is never replaced by the file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/program_run.h"

namespace purlin::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> csv_table = with(small_table, {"--format", "csv"});

bool is_link(const std::string& path) { return fs::is_symlink(fs::symlink_status(path)); }

/// link1 -> link2 -> ... -> link`count` -> table.csv, made in `dir`.
void make_chain(const TempDir& dir, int count) {
  for (int i = 1; i <= count; ++i)
    fs::create_symlink(i == count ? "table.csv" : "link" + std::to_string(i + 1), dir.file("link" + std::to_string(i)));
}

TEST(WholeFile, AChainOfLinksIsFollowedAsFarAsTheSystemFollowsOneAndNoFurther) {
  const std::string table = run_program({.arguments = csv_table}).out;
  const struct {
    const char* what;
    int links;  // 0: link1 and link2 point at each other
    bool written;
  } cases[] = {
      {"40 links", 40, true},
      {"41 links", 41, false},
      {"a loop of two links", 0, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write_file("table.csv", "the old table\n");
    if (c.links > 0) {
      make_chain(dir, c.links);
    } else {
      fs::create_symlink("link2", dir.file("link1"));
      fs::create_symlink("link1", dir.file("link2"));
    }
    ProgramResult result = run_program({.arguments = with(csv_table, {"-o", dir.file("link1")})});
    EXPECT_EQ(result.err, c.written ? "" : "purlin: cannot write " + dir.file("link1") + ": Too many levels of symbolic links\n")
        << c.what;
    EXPECT_EQ(result.exit_status, c.written ? 0 : 1) << c.what;
    EXPECT_EQ(dir.read_file("table.csv"), c.written ? table : "the old table\n") << c.what;
    const int links = c.links > 0 ? c.links : 2;
    for (int i = 1; i <= links; ++i) EXPECT_TRUE(is_link(dir.file("link" + std::to_string(i)))) << c.what << ": " << i;
    EXPECT_EQ(names_in(dir.path()).size(), static_cast<std::size_t>(links + 1)) << c.what;  // no stray file
  }
}

TEST(WholeFile, ADescriptorsNameAndALinkToAFolderAtTheRootAreTakenForWhatTheyAre) {
  // /dev/fd/1 is standard output itself, written straight into.
  ProgramResult descriptor = run_program({.arguments = with(csv_table, {"-o", "/dev/fd/1"})});
  EXPECT_EQ(descriptor.out, run_program({.arguments = csv_table}).out);
  EXPECT_EQ(descriptor.err, "");
  EXPECT_EQ(descriptor.exit_status, 0);
  // /bin is a folder, or a link from the root to one (usr/bin): refused either way.
  ProgramResult folder = run_program({.arguments = with(csv_table, {"-o", "/bin"})});
  EXPECT_EQ(folder.err, "purlin: cannot write /bin: it is a folder\n");
  EXPECT_EQ(folder.exit_status, 1);
}

}  // namespace
}  // namespace purlin::testing
