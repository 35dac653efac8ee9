/*
 * Checks that a parsed building file becomes the right list of options, one purlin at a time. Each
 * test parses the shared warehouse text, a changed copy of it or a short text of its own, then
 * hands the file and one of its purlins to check_arguments. The result is joined into one line and
 * compared whole, so a different option, value or order fails the test.
 */
#include "building/check_arguments.h"

#include <gtest/gtest.h>

#include <string>

#include "building/warehouse_file.h"

namespace purlin {
namespace {

// The boundaries between arguments are lost here: one argument holding a space would read the same
// as two.
std::string joined(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& a : arguments) line += (line.empty() ? "" : " ") + a;
  return line;
}

TEST(CheckArguments, AreTheOptionsOfCheckForEachPurlin) {
  Outcome<BuildingFile> file = parse_building_file(testing::warehouse, "warehouse.toml", "2026-01-02");
  // A failed parse must stop the test here, since the lines below dereference file. The purlins
  // keep the order of their tables in the text, so index 0 is P1 and index 2 is P3.
  ASSERT_TRUE(file) << file.reason();
  // The site's wind and snow for the main roof, with the purlin's zone.
  EXPECT_EQ(joined(check_arguments(*file, file->purlins[0])),
            "--section C-150x50x20x2.3 --span 4.5 --spacing 1 --slope 3 --dead 300 --v0 34 --terrain III --height 10 "
            "--zone general --closure closed --roof gable --plan 48x60 --snow-depth 30 --snow-unit 20 --roof-length 25 "
            "--sag-rods 1 --limit 200 --units si");
  // The lightest section is chosen by select --dead, which takes the same options but the section.
  EXPECT_EQ(joined(check_arguments(*file, file->purlins[1])),
            "--span 6 --spacing 0.9 --slope 3 --dead 300 --v0 34 --terrain III --height 10 --zone edge --closure closed "
            "--roof gable --plan 48x60 --snow-depth 30 --snow-unit 20 --roof-length 25 --sag-rods 2 "
            "--rods-brace-lower-flange --rod M12 --purlins-per-rod 3 --limit 300 --snow-limit none --units si "
            "--no-self-weight");
  // The canopy types its wind: the site's wind options are not given with it, its snow still is.
  EXPECT_EQ(joined(check_arguments(*file, file->purlins[2])),
            "--section C-100x50x20x2.3 --span 3 --spacing 1 --slope 3 --dead 200 --wind -1500 --snow-depth 30 "
            "--snow-unit 20 --roof-length 25 --snow-guards --sag-rods 0 --lb 1.5 --limit 200 --snow-limit 150 --units si");
}

TEST(CheckArguments, TakeARoofsSnowAndATablesStressAsTyped) {
  std::string text = testing::warehouse;
  // The counts 10, 12 and 14 are the lengths of the texts searched for and must change with them;
  // if a text is no longer found, replace throws std::out_of_range. The typed snow of 600
  // displaces the site's depth and unit and the roof length.
  text.replace(text.find("dead = 300"), 10, "dead = 1e6\nsnow = 600");
  // This also removes the units key, which is why the expected line ends in kgf.
  text.replace(text.find("units = \"si\""), 12, "stress = 1400");
  text.replace(text.find("roof = \"gable\""), 14, "roof = \"mono\"");
  Outcome<BuildingFile> file = parse_building_file(text, "warehouse.toml", "2026-01-02");
  ASSERT_TRUE(file) << file.reason();
  EXPECT_EQ(joined(check_arguments(*file, file->purlins[0])),
            "--section C-150x50x20x2.3 --span 4.5 --spacing 1 --slope 3 --dead 1000000 --v0 34 --terrain III --height 10 "
            "--zone general --closure closed --roof mono --plan 48x60 --snow 600 --sag-rods 1 --stress 1400 --limit 200 "
            "--units kgf");
}

TEST(CheckArguments, LeaveOutWhatTheFileDoesNotSay) {
  // Leaving out has limits: the first case names no spacing, slope, sag rods, limit or units, yet
  // these still appear with default values.
  const struct {
    const char* what;
    std::string text;
    const char* arguments;
  } cases[] = {
      {"no site, the steel named",
       R"([project]
name = "n"
designer = "d"
[building]
steel = "SSC400"
[[roof]]
name = "r"
dead = 30
[[purlin]]
mark = "P1"
roof = "r"
section = "C-100x50x20x2.3"
span = 4
)",
       "--section C-100x50x20x2.3 --span 4 --spacing 1 --slope 0 --dead 30 --sag-rods 0 --steel SSC400 --limit 200 "
       "--units kgf"},
      {"the site's wind without the plan", [] {
         // Erases 16 characters, the 15 of the plan entry and its line break; only --plan
         // disappears, and the other wind options stay.
         std::string text = testing::warehouse;
         return text.erase(text.find("plan = [48, 60]\n"), 16);
       }(),
       "--section C-150x50x20x2.3 --span 4.5 --spacing 1 --slope 3 --dead 300 --v0 34 --terrain III --height 10 "
       "--zone general --closure closed --roof gable --snow-depth 30 --snow-unit 20 --roof-length 25 --sag-rods 1 "
       "--limit 200 --units si"},
  };
  for (const auto& c : cases) {
    Outcome<BuildingFile> file = parse_building_file(c.text, "warehouse.toml", "2026-01-02");
    ASSERT_TRUE(file) << c.what << ": " << file.reason();
    EXPECT_EQ(joined(check_arguments(*file, file->purlins[0])), c.arguments) << c.what;
  }
}

}  // namespace
}  // namespace purlin
