// The calculation sheet: its records fit the printer's line, and it says what it checked, what it
// left out and what it does not check. (This file's texts, like the program's, are Shift-JIS.)
#include "check/check_sheet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "codepage/cp932.h"

namespace purlin {
namespace {

struct Sheet {
  std::string bytes;  // code page 932
};

/// A heavy purlin on a steep roof, its loads typed; or from the site (the widest figures: V0 46,
/// an open building with its plan, the deepest snow, the longest roof) on a roof of `slope`.
Sheet sheet_of(bool heavy_snow, int rods, bool rod, LoadUnits units, bool table_stress, bool site = false,
               double slope = 100) {
  CheckInput in;
  in.section = *parse_designation("C-250x75x25x4.5");
  in.properties = properties_of(in.section);
  in.span_m = 12;
  in.slope = slope;
  in.units = units;
  in.loads.dead = 800;
  in.loads.snow = 3000;
  in.loads.wind = -3000;
  if (site) {
    in.loads.snow.reset();
    in.loads.wind.reset();
    in.loads.wind_site = WindSite{46, Terrain::iv, 60, WindZone::ridge_end, Closure::open, RoofForm::mono,
                                  WindSite::Plan{1000, 2000}};
    in.loads.snow_site = heavy_snow ? SnowSite{999, 99, std::nullopt, true} : SnowSite{99, 20, 60.0, false};
  }
  in.loads.heavy_snow = heavy_snow;
  in.bracing.sag_rods = rods;
  if (rod) in.bracing.rod = "M16";
  in.bracing.purlins_per_rod = 12;
  if (table_stress) in.table_stress = 1400;
  in.designation = "C-250x75x25x4.5";
  const std::string bytes = check_sheet(in, check_purlin(in));
  return {bytes};
}

TEST(CheckSheet, EveryLineFitsTheLinePrintersEightyColumns) {
  for (bool heavy : {false, true})
    for (int rods : {0, 1, 2})
      for (LoadUnits units : {LoadUnits::kgf, LoadUnits::si})
        for (const auto& [site, slope] : {std::pair{false, 100.0}, {true, 100.0}, {true, 3.0}, {true, 20.0}}) {
        const Sheet sheet = sheet_of(heavy, rods, rods > 0, units, heavy, site, slope);
        std::istringstream lines(sheet.bytes);
        for (std::string line; std::getline(lines, line);) {
          if (!line.empty() && line.back() == '\r') line.pop_back();
          EXPECT_LE(line.size(), 80u) << utf8_of_cp932(line);  // Shift-JIS bytes: columns
        }
      }
}

TEST(CheckSheet, SaysWhatItLeftOutAndWhatItDoesNotCheck) {
  const Sheet plain = sheet_of(false, 0, false, LoadUnits::kgf, false);
  for (const char* said : {"設計条件", "断面性能", "荷重", "応力度の検定", "たわみ", "結果", "幅厚比",
                           "弱軸", "接合部とボルト", "局部座屈", "SSC400"})
    EXPECT_NE(plain.bytes.find(said), std::string::npos) << utf8_of_cp932(said);
  EXPECT_EQ(plain.bytes.find("サグロッド 1"), std::string::npos);
  const Sheet rods = sheet_of(true, 2, false, LoadUnits::si, true);
  for (const char* said : {"サグロッド", "ロッドは検定していない", "に合わせるための値", "多雪区域", "N/mm^2",
                           "G+0.35S+W"})
    EXPECT_NE(rods.bytes.find(said), std::string::npos) << utf8_of_cp932(said);
}

TEST(CheckSheet, NamesTheLoadsEachCaseLeftOutLacks) {
  CheckInput in;
  in.section = *parse_designation("C-100x50x20x2.3");
  in.properties = properties_of(in.section);
  in.span_m = 4;
  in.loads.dead = 30;  // kg/m2
  in.loads.heavy_snow = true;  // its cases with snow and wind, neither given
  in.designation = "C-100x50x20x2.3";
  const std::string sheet = check_sheet(in, check_purlin(in));
  // Each in the columns of the cases computed: the name, the term, and why under the figures.
  for (const char* said : {"    G+0.7S     長期     省略（積雪荷重なし）\r\n", "    G+W        短期     省略（風圧力なし）\r\n",
                           "    G+0.35S+W  短期     省略（積雪荷重・風圧力なし）\r\n"})
    EXPECT_NE(sheet.find(said), std::string::npos) << utf8_of_cp932(said) << utf8_of_cp932(sheet);
}

}  // namespace
}  // namespace purlin
