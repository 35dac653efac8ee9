// The table's CSV and JSON made in process: the inputs as they were given, the units' words, and
// the rows under their header. (The whole documents are compared end to end in command_line.)
#include "report/table_formats.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace purlin {
namespace {

TableRequest table(float spacing, LoadUnits units) {
  TableRequest t;
  t.input = {.allowable_stress = 1600, .slope = 25, .ix = 100, .zx = 20, .spacing = spacing, .units = units};
  t.utf8_name = "C-100x50x20x2.3";
  return t;
}

TEST(TableFormats, TheCsvGivesTheInputsAsTypedThenTheRows) {
  const std::string csv = table_csv(table(1.8f, LoadUnits::si));
  EXPECT_NE(csv.find("\r\nstress,156.9,N/mm2\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\nspacing,1.8,m\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\nloads,per m2 of roof,N/m2\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n\r\nspan_m,L/180,L/200,L/300,L/360,L/400,L/450,L/600,long_term,short_term\r\n1.00,"),
            std::string::npos)
      << csv;
}

TEST(TableFormats, TheJsonGivesTheInputsAsNumbersAsTyped) {
  const auto kgf = nlohmann::json::parse(table_json(table(1.8f, LoadUnits::kgf)));
  EXPECT_EQ(kgf["inputs"]["spacing"].dump(), "1.8");
  EXPECT_EQ(kgf["inputs"]["stress"].dump(), "1600");  // whole in kg/cm2
  EXPECT_EQ(kgf["units"]["load"], "kg/m2");
  EXPECT_EQ(kgf["rows"][0]["span_m"].dump(), "1.0");
  const auto si = nlohmann::json::parse(table_json(table(1, LoadUnits::si)));
  EXPECT_EQ(si["inputs"]["stress"].dump(), "156.9");
  EXPECT_EQ(si["units"]["stress"], "N/mm2");
}

}  // namespace
}  // namespace purlin
