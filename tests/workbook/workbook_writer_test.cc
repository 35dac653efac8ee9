#include "workbook/workbook_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/files.h"
#include "support/utf8_text.h"

namespace purlin {
namespace {

using testing::u8;

/// A building's workbook in the shape its command makes one: the conditions, the summary and a
/// sheet a purlin.
Workbook warehouse() {
  Workbook book{u8(u8"倉庫新築工事 母屋の構造計算書"), u8(u8"山田太郎"), "purlin 4.30", {}};
  WorkbookSheet conditions{u8(u8"条件"), {u8(u8"倉庫新築工事"), u8(u8"設計者：山田太郎　2026-12-21")}, {}, {}};
  conditions.columns = {{u8(u8"項目"), "", "", 24}, {u8(u8"値"), "", "0.0###", 12}, {u8(u8"単位"), "", "", 10}};
  conditions.rows = {{u8(u8"基準風速 V0"), 34.0, "m/s"},
                     {u8(u8"地表面粗度区分"), "III", std::monostate{}},
                     {u8(u8"平均速度圧 q̄"), 437.2175, "N/m2"},
                     {u8(u8"積雪深 d"), 30.0, "cm"}};
  WorkbookSheet summary{u8(u8"一覧"), {}, {}, {}};
  summary.columns = {{u8(u8"符号"), "", "", 8},   {u8(u8"部位"), "", "", 10}, {u8(u8"断面"), "", "", 20},
                     {u8(u8"スパン"), "m", "0.00", 10}, {u8(u8"最大検定比"), "", "0.000", 12}, {u8(u8"判定"), "", "", 8}};
  summary.rows = {{"P1", u8(u8"一般部"), "C-150x50x20x2.3", 4.5, 0.9854, "OK"},
                  {"P2", u8(u8"隅角部"), "C-100x50x20x2.3", 6.0, 1.2346, "NG"}};
  WorkbookSheet p1{"P1", {"P1 C-150x50x20x2.3"}, {}, {}};
  p1.columns = {{u8(u8"荷重ケース"), "", "", 14}, {"Mx", u8(u8"kN·m"), "0.00", 10}, {u8(u8"σx"), "N/mm2", "0.0", 10},
                {u8(u8"検定比"), "", "0.000", 10}};
  p1.rows = {{"G", 1.2345, 45.67, 0.2914}, {"G+W-", -3.0412, -140.04, 0.9854}};
  // A row may run on past the headed columns: its cells there keep their values, unformatted.
  WorkbookSheet notes{u8(u8"備考"), {}, {{u8(u8"値"), "", "0.00", 10}}, {{1.5, 2.25, u8(u8"参考")}}};
  book.sheets = {conditions, summary, p1, notes};
  return book;
}

TEST(Workbook, RefusesASheetNameASpreadsheetCannotHave) {
  Workbook book = warehouse();
  book.sheets[2].name = "P1/2";
  Outcome<std::string> bytes = workbook_bytes(book, ::testing::TempDir());
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.reason(), "a workbook cannot have a sheet named \"P1/2\": " +
                                std::string("Worksheet name cannot contain invalid characters: '[ ] : * ? / \\'"));
  book.sheets[2].name = u8(u8"一覧");
  bytes = workbook_bytes(book, ::testing::TempDir());
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.reason(), u8(u8"a workbook cannot have a sheet named \"一覧\": Worksheet name is already in use."));
}

TEST(Workbook, SaysWhenItsFolderIsNotThere) {
  Outcome<std::string> bytes = workbook_bytes(warehouse(), "/nonexistent/folder");
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.reason(), "the workbook cannot be made in /nonexistent/folder: No such file or directory");
}

/// Makes the warehouse's workbook where no file may grow past a few bytes, as on a full disk,
/// and ends with status 0 when that is said.
void make_on_a_full_disk() {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  const rlim_t before = limit.rlim_cur;
  limit.rlim_cur = 16;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  Outcome<std::string> bytes = workbook_bytes(warehouse(), ::testing::TempDir());
  limit.rlim_cur = before;  // for what this process writes as it ends
  ::setrlimit(RLIMIT_FSIZE, &limit);
  if (bytes) std::fputs("written\n", stderr);
  else std::fprintf(stderr, "%s\n", bytes.reason().c_str());
  std::exit(!bytes && bytes.reason().starts_with("the workbook cannot be written: ") ? 0 : 1);
}

TEST(Workbook, SaysWhenItCannotBeWritten) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(make_on_a_full_disk(), ::testing::ExitedWithCode(0), "the workbook cannot be written: ");
}

#ifdef PURLIN_SOFFICE

/// LibreOffice's CSV of every sheet of the workbook at `path`, as its cells are shown, in UTF-8.
std::string sheet_as_shown(const std::string& folder, const std::string& sheet) {
  return testing::contents_of(folder + "/book-" + sheet + ".csv");
}

TEST(Workbook, OpensInLibreOfficeWithItsNumbersFormatted) {
  Outcome<std::string> bytes = workbook_bytes(warehouse(), ::testing::TempDir());
  ASSERT_TRUE(bytes) << bytes.reason();
  // A folder of this process's own: another run of the suite may be converting at the same time.
  const std::string folder = ::testing::TempDir() + "/workbook_test-" + std::to_string(::getpid());
  testing::output_of("rm -rf " + folder + " && mkdir -p " + folder);
  testing::write_contents(folder + "/book.xlsx", *bytes);
  // Each sheet to a CSV file of its own (the last field, -1), its cells as shown (the ninth).
  const std::string log = testing::output_of(
      std::string(PURLIN_SOFFICE) + " -env:UserInstallation=file://" + folder + "/profile --headless --convert-to " +
      "'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1' --outdir " + folder + " " +
      folder + "/book.xlsx 2>&1");
  // The expected texts stand apart: EXPECT_EQ quotes its arguments in narrow literals, which
  // cannot hold q̄ and the middle dot.
  const std::string conditions = u8(u8"倉庫新築工事,,\n"
               u8"設計者：山田太郎　2026-12-21,,\n"
               u8",,\n"
               u8"項目,値,単位\n"
               u8"基準風速 V0,34.0,m/s\n"
               u8"地表面粗度区分,III,\n"
               u8"平均速度圧 q̄,437.2175,N/m2\n"
               u8"積雪深 d,30.0,cm\n");
  EXPECT_EQ(sheet_as_shown(folder, u8(u8"条件")), conditions) << log;
  EXPECT_EQ(sheet_as_shown(folder, u8(u8"一覧")),
            u8(u8"符号,部位,断面,スパン (m),最大検定比,判定\n"
               u8"P1,一般部,C-150x50x20x2.3,4.50,0.985,OK\n"
               u8"P2,隅角部,C-100x50x20x2.3,6.00,1.235,NG\n")) << log;
  const std::string p1 = u8(u8"P1 C-150x50x20x2.3,,,\n"
               u8",,,\n"
               u8"荷重ケース,Mx (kN·m),σx (N/mm2),検定比\n"
               u8"G,1.23,45.7,0.291\n"
               u8"G+W-,-3.04,-140.0,0.985\n");
  EXPECT_EQ(sheet_as_shown(folder, "P1"), p1) << log;
  EXPECT_EQ(sheet_as_shown(folder, u8(u8"備考")), u8(u8"値,,\n1.50,2.25,参考\n")) << log;
  testing::output_of("rm -rf " + folder);
}

#endif

}  // namespace
}  // namespace purlin
