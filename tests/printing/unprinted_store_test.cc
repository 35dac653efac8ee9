// Where and how a printout that was not printed is kept: its folder from the environment, its
// name from the time and the section, never over another file.
#include "printing/unprinted_store.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/files.h"
#include "support/program_run.h"

namespace purlin {
namespace {

/// Sets a variable for the test's life, as it was after.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old != nullptr) old_ = old;
    if (value != nullptr) ::setenv(name, value, 1); else ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};


// 2026-12-21 09:15:00 in the local time zone, whatever it is.
std::time_t nine_fifteen() {
  std::tm local{};
  local.tm_year = 2026 - 1900, local.tm_mon = 11, local.tm_mday = 21, local.tm_hour = 9, local.tm_min = 15;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

/// A section name longer than a file's name may be is cut, the date and time kept whole: the
/// printout is kept, under a name of its own each time.
TEST(UnprintedStore, ALongSectionNameIsCutToTheLongestNameAFileMayHave) {
  testing::TempDir data;
  ScopedVariable data_home("XDG_DATA_HOME", data.path().c_str());
  const std::string title(400, 'C');
  const std::size_t longest = static_cast<std::size_t>(::pathconf(data.path().c_str(), _PC_NAME_MAX));
  std::vector<std::string> names;
  for (int copy = 1; copy <= 3; ++copy) {
    Outcome<std::string> kept = keep_unprinted("bytes", KeptForm::printer_bytes, title, nine_fifteen());
    ASSERT_TRUE(kept) << kept.reason();
    const std::string name = std::filesystem::path(*kept).filename().string();
    EXPECT_LE(name.size(), longest) << name;
    EXPECT_TRUE(name.starts_with("20261221-091500-CCCC")) << name;
    EXPECT_TRUE(name.ends_with(copy == 1 ? "CC.prn" : "CC-" + std::to_string(copy) + ".prn")) << name;
    names.push_back(name);
  }
  EXPECT_EQ(names[1].substr(0, names[0].size() - 4), names[0].substr(0, names[0].size() - 4));
}

TEST(UnprintedStore, KeepsEachPrintoutInANewFileNamedByTimeAndSection) {
  testing::TempDir data;
  ScopedVariable data_home("XDG_DATA_HOME", data.path().c_str());
  const std::string folder = data.path() + "/purlin/unprinted/";
  struct Case {
    std::string title;
    KeptForm form;
    std::string name;
  } cases[] = {
      {"C-100x50x20x2.3               ", KeptForm::pdf, "20261221-091500-C-100x50x20x2.3.pdf"},
      {"C-100x50x20x2.3", KeptForm::pdf, "20261221-091500-C-100x50x20x2.3-2.pdf"},  // never over another
      {"C-100x50x20x2.3", KeptForm::printer_bytes, "20261221-091500-C-100x50x20x2.3.prn"},
      {"../a/b c", KeptForm::printer_bytes, "20261221-091500-.._a_b_c.prn"},
      {"   ", KeptForm::printer_bytes, "20261221-091500-purlin.prn"},
      {"  C 1  ", KeptForm::printer_bytes, "20261221-091500-C_1.prn"},  // blanks around it dropped
      // Only letters, digits, ".", "_" and "-" stand in the name: any other byte is "_".
      // The title comes in UTF-8: 軽量溝形鋼.
      {"\xe8\xbb\xbd\xe9\x87\x8f\xe6\xba\x9d\xe5\xbd\xa2\xe9\x8b\xbc", KeptForm::pdf,
       "20261221-091500-_______________.pdf"},
      {"it's\x1b[2J;rm", KeptForm::pdf, "20261221-091500-it_s__2J_rm.pdf"},
      {"@Z[`az{|}~\x7f" "09:/_", KeptForm::pdf, "20261221-091500-_Z__az_____09___.pdf"},
  };
  for (const Case& c : cases) {
    Outcome<std::string> kept = keep_unprinted("bytes of " + c.name, c.form, c.title, nine_fifteen());
    ASSERT_TRUE(kept) << kept.reason();
    EXPECT_EQ(*kept, folder + c.name);
    EXPECT_EQ(testing::contents_of(*kept), "bytes of " + c.name);
    EXPECT_EQ(std::filesystem::status(*kept).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
}

TEST(UnprintedStore, TheFolderIsTheDataHomesOrTheHomesAndAFailureSaysWhy) {
  testing::TempDir home;
  ScopedVariable home_folder("HOME", home.path().c_str());
  {
    ScopedVariable relative("XDG_DATA_HOME", "relative/data");  // not absolute: not taken
    EXPECT_EQ(*unprinted_folder(), home.path() + "/.local/share/purlin/unprinted");
  }
  {
    ScopedVariable trailing_slashes("XDG_DATA_HOME", (home.path() + "//").c_str());
    EXPECT_EQ(*unprinted_folder(), home.path() + "/purlin/unprinted");
  }
  {
    // The root folder, however it is written: under it, with one slash.
    for (const char* root : {"/", "///"}) {
      ScopedVariable data_home_at_the_root("XDG_DATA_HOME", root);
      EXPECT_EQ(*unprinted_folder(), "/purlin/unprinted") << root;
    }
  }
  for (const char* home_setting : {static_cast<const char*>(nullptr), "relative/home"}) {
    // Without HOME, or with one that is no absolute path, the user's home from the password
    // database.
    ScopedVariable no_home("HOME", home_setting);
    ScopedVariable unset("XDG_DATA_HOME", nullptr);
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(*unprinted_folder(), std::string(user->pw_dir) + "/.local/share/purlin/unprinted");
  }
  home.write_file("file", "");
  ScopedVariable under_a_file("XDG_DATA_HOME", home.file("file").c_str());
  Outcome<std::string> kept = keep_unprinted("x", KeptForm::pdf, "C", nine_fifteen());
  ASSERT_FALSE(kept);
  EXPECT_EQ(kept.reason(), "the folder " + home.file("file") + "/purlin could not be made (Not a directory)");
}

TEST(UnprintedStore, APrintoutForWhichEveryNameIsTakenIsNotKept) {
  testing::TempDir data;
  ScopedVariable data_home("XDG_DATA_HOME", data.path().c_str());
  const std::string folder = data.path() + "/purlin/unprinted";
  std::filesystem::create_directories(folder);
  // A thousand printouts of one section in one second: the name and its copies -2 to -1000.
  std::vector<std::string> taken = {"20261221-091500-C.prn"};
  for (int copy = 2; copy <= 1000; ++copy) taken.push_back("20261221-091500-C-" + std::to_string(copy) + ".prn");
  for (const std::string& name : taken) std::ofstream(folder + "/" + name) << "an older printout";
  Outcome<std::string> kept = keep_unprinted("the newest", KeptForm::printer_bytes, "C", nine_fifteen());
  ASSERT_FALSE(kept);
  EXPECT_EQ(kept.reason(), "every name for it in " + folder + " is taken");
  std::vector<std::string> names = testing::names_in(folder);
  std::sort(taken.begin(), taken.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, taken);  // nothing new, not even in part
  for (const std::string& name : taken) ASSERT_EQ(testing::contents_of(folder + "/" + name), "an older printout");
}

TEST(UnprintedStore, AFileThatCannotBeWrittenWholeIsNotLeftBehind) {
  testing::TempDir data;
  ScopedVariable data_home("XDG_DATA_HOME", data.path().c_str());
  ASSERT_TRUE(unprinted_folder());
  // A device that is full past 1000 bytes.
  rlimit old_limit;
  ::getrlimit(RLIMIT_FSIZE, &old_limit);
  void (*old_handler)(int) = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  small.rlim_cur = 1000;
  ::setrlimit(RLIMIT_FSIZE, &small);
  Outcome<std::string> kept = keep_unprinted(std::string(5000, 'x'), KeptForm::printer_bytes, "C", nine_fifteen());
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);
  ASSERT_FALSE(kept);
  const std::string path = data.path() + "/purlin/unprinted/20261221-091500-C.prn";
  EXPECT_EQ(kept.reason(), "the file " + path + " could not be written (File too large)");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace purlin
