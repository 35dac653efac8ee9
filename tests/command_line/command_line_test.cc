// The command line end to end: its options and usage errors, the table in each format against
// the dialog's own table for the same answers, and files written whole or not at all.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

#include "support/files.h"
#include "support/program_run.h"
#include "support/screen_texts.h"
#include "support/utf8_text.h"

namespace purlin::testing {
namespace {

using Arguments = std::vector<std::string>;

// Runs the real program with nothing but arguments, leaving the rest of the run at the defaults of
// run_program. The expected messages below name ANSI_X3.4-1968 as the character set, so they hold
// only while that default locale is not UTF-8. A test that needs another locale, an input or a
// file size limit calls run_program itself.
ProgramResult purlin(const Arguments& arguments) { return run_program({.arguments = arguments}); }

// The four answers go in as the strings they were given, so a malformed value such as "1x" reaches
// the program unaltered. The options in `more` come last, after a complete command: an error seen
// is then due to them, and a second --slope among them is a duplicate rather than a first value.
Arguments table_of(const std::string& stress, const std::string& slope, const std::string& ix,
                   const std::string& zx, const Arguments& more = {}) {
  // The stress is always passed here, although the table can be asked for without it. Cases that
  // must leave an option out therefore spell their arguments in full instead of calling this.
  Arguments arguments = {"table", "--stress", stress, "--slope", slope, "--ix", ix, "--zx", zx};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

/// Where a usage error sends the user: the help of the command at hand, or the program's.
std::string try_help_for(const Arguments& arguments) {
  // Only the first argument decides. For {"--help=x=y", "table"} the first is an option, so the
  // pointer expected is the program's although a command follows. A command whose usage errors are
  // to be tested has to be in this list, or the test would expect the general pointer for it.
  for (const char* command : {"table", "sections", "select", "chart", "check"})
    if (!arguments.empty() && arguments[0] == command) return "Try 'purlin " + arguments[0] + " --help'.\n";
  return "Try 'purlin --help'.\n";
}

/// A check of C-100x50x20x2.3 over 4 m with the site's options given.
Arguments site_check(const Arguments& options) {
  // Section, span and dead load are all that a check requires, so the base command is complete and
  // an error can come only from the options added. No slope is given, which is why a case about a
  // steeper or flatter roof adds its own.
  return with({"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30"}, options);
}

// One wrong command line and the message it must give. The text has no newline and no pointer to
// the help, since the loop adds both, the pointer being worked out from the arguments.
struct UsageCase {
  Arguments arguments;
  std::string error;  // the line before the pointer to the help
};

// Compares the whole of standard error with one message and one pointer, so a second complaint
// about the same command line fails as surely as a wrong word. Cases that hold several mistakes
// also fix which of them is reported first.
TEST(CommandLine, UsageErrorsAreOneLineAndStatusTwo) {
  // Limits are tried just outside: 31 letters for a name of 30 columns, the eleven digits of
  // 10000000000 where a later test has ten accepted, 12.01 for a span up to 12, 1001 for a count
  // up to 1000. Literals such as "a\x80" "b" are split because a hexadecimal escape takes in all
  // the hexadecimal digits after it: unsplit, the b would become part of the escape. A doubled
  // backslash is the escape as the program prints it, a single one the raw byte.
  const UsageCase cases[] = {
      {{"frobnicate"}, "purlin: unknown command frobnicate"},
      {{"--bogus"}, "purlin: unknown option --bogus"},
      {{"table", "--slope", "25", "--ix", "100", "--zx", "20", "--bogus"}, "purlin: unknown option --bogus"},
      {{"table", "--ix", "100", "--zx", "20"},
       "purlin: option --slope is required: a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10)"},
      {{"table", "--slope", "25", "--zx", "20"},
       "purlin: option --ix is required: a number above 0 (the second moment of area, cm4)"},
      {{"table", "--slope"},
       "purlin: option --slope takes a number 0 or more (the roof slope: 25 is a rise of 2.5 in "
       "10), and none was given"},
      {table_of("1500", "25", "100", "20"),
       "purlin: option --stress takes 1600 or 1400 (the long-term allowable stress, kg/cm2), not '1500'"},
      {table_of("1600", "-1", "100", "20"),
       "purlin: option --slope takes a number 0 or more (the roof slope: 25 is a rise of 2.5 in "
       "10), not '-1'"},
      // Turned down by the dialog's reader, or cut short by it: refused, never changed.
      {table_of("1600", "25", "0", "20"),
       "purlin: option --ix takes a number above 0 (the second moment of area, cm4), not '0'"},
      {table_of("1600", "25", "1x", "20"),
       "purlin: option --ix takes a number above 0 (the second moment of area, cm4), not '1x'"},
      {table_of("1600", "25", "1E39", "20"),
       "purlin: option --ix takes a number above 0 (the second moment of area, cm4), not '1E39'"},
      {table_of("1600", "25", "10000000000", "20"),
       "purlin: option --ix takes a number above 0 (the second moment of area, cm4), not "
       "'10000000000'"},
      {table_of("1600", "25", "100", "2,5"),
       "purlin: option --zx takes a number above 0 (the section modulus, cm3), not '2,5'"},
      {table_of("1600", "25", "100", "20", {"--name", std::string(31, 'N')}),
       "purlin: option --name takes a text of at most 30 columns, without control characters, "
       "that Shift-JIS can hold, not '" + std::string(31, 'N') + "'"},
      {table_of("1600", "25", "100", "20", {"--name", "a\tb"}),
       "purlin: option --name takes a text of at most 30 columns, without control characters, "
       "that Shift-JIS can hold, not 'a\\tb'"},
      {table_of("1600", "25", "100", "20", {"--format", "xml"}),
       "purlin: option --format takes text, report, csv or json, not 'xml'"},
      {table_of("1600", "25", "100", "20", {"--paper", "a3"}),
       "purlin: option --paper takes a4 or letter, not 'a3'"},
      {table_of("1600", "25", "100", "20", {"--format", "csv", "-o", "t.pdf"}),
       "purlin: option -o: a .pdf file is the typeset report; --format csv cannot go into it"},
      {table_of("1600", "25", "100", "20", {"--spacing", "0"}),
       "purlin: option --spacing takes a number above 0 (the purlin spacing along the roof, m), not '0'"},
      {table_of("1600", "25", "100", "20", {"--units", "mks"}), "purlin: option --units takes kgf or si, not 'mks'"},
      {table_of("156.9", "25", "100", "20"),
       "purlin: option --stress takes 1600 or 1400 (the long-term allowable stress, kg/cm2), not '156.9'"},
      {table_of("156", "25", "100", "20", {"--units", "si"}),
       "purlin: option --stress takes 156.9 or 137.3 (the long-term allowable stress, N/mm2), or 1600 or "
       "1400 (kg/cm2), not '156'"},
      {{"table", "--section", "C-nanx50x20x2.3", "--slope", "25"},
       "purlin: option --section takes a lip channel C-HxAxCxt (mm), such as C-100x50x20x2.3: "
       "'C-nanx50x20x2.3' is no lip channel: it is written C-HxAxCxt, sizes in mm"},
      {{"table", "--section", "C-infx50x20x2.3", "--slope", "25"},
       "purlin: option --section takes a lip channel C-HxAxCxt (mm), such as C-100x50x20x2.3: "
       "'C-infx50x20x2.3' is no lip channel: it is written C-HxAxCxt, sizes in mm"},
      // Its designation as typed is the heading's name, which must fit.
      {{"table", "--section", "C-100.00x50.000x20.000x2.300000", "--slope", "25"},
       "purlin: option --section: the designation 'C-100.00x50.000x20.000x2.300000' does not fit the "
       "heading's 30 columns; give the heading's name with --name"},
      {{"sections", "--format"}, "purlin: option --format takes text, csv or json, and none was given"},
      // The catalogue is in cm units and kg/m whatever the units: --units would change nothing.
      {{"sections", "--units", "si"},
       "purlin: option --units would have no effect: the catalogue's figures are in cm units and kg/m whatever "
       "the units"},
      // An option a letter or two from one of the command's, or the start of one, is named.
      {{"select", "--load", "150", "--sapn", "4"}, "purlin: unknown option --sapn; did you mean --span?"},
      {{"table", "--slpoe=25", "--ix", "100", "--zx", "20"}, "purlin: unknown option --slpoe=25; did you mean --slope?"},
      {{"check", "--sec", "C-100x50x20x2.3"}, "purlin: unknown option --sec; did you mean --section?"},
      {{"table", "--xyzzy"}, "purlin: unknown option --xyzzy"},
      // Every required option missing is named at once.
      {{"table"},
       "purlin: options --slope, --ix and --zx are required: --slope a number 0 or more (the roof slope: 25 is a "
       "rise of 2.5 in 10); --ix a number above 0 (the second moment of area, cm4); --zx a number above 0 (the "
       "section modulus, cm3)"},
      {{"check", "--span", "4"},
       "purlin: options --section and --dead are required: --section a lip channel C-HxAxCxt (mm), such as "
       "C-100x50x20x2.3; --dead a number 0 or more (the dead load on the roof surface, kg/m2)"},
      {{"select"},
       "purlin: options --span and --load or --dead are required: --span a number from 1 to 12 (the span, m); "
       "--load or --dead a roof load per m2 for the tables, or the roof's dead load for the check"},
      {{"chart", "--section", "C-100x50x20x2.3"},
       "purlin: options --slope and -o are required: --slope a number 0 or more (the roof slope: 25 is a rise of "
       "2.5 in 10); -o a file ending in .svg, .png or .pdf (the chart)"},
      // A chart's file for a table names the command that draws one.
      {{"table", "--slope", "25", "--ix", "100", "--zx", "20", "-o", "out.svg"},
       "purlin: option -o: a .svg file is a chart, which 'purlin chart' draws; a table is text, CSV, JSON or a "
       ".pdf file"},
      {{"select", "--load", "150", "--span", "0.9"},
       "purlin: option --span takes a number from 1 to 12 (the span, m), not '0.9'"},
      {{"select", "--load", "150", "--span", "12.01"},
       "purlin: option --span takes a number from 1 to 12 (the span, m), not '12.01'"},
      {{"select", "--load", "150", "--span", "405"},
       "purlin: option --span takes a number from 1 to 12 (the span, m), not '405'; the span is in metres"},
      {{"select", "--load", "150", "--span", "3e7"},
       "purlin: option --span takes a number from 1 to 12 (the span, m), not '3e7'; the span is in metres"},
      {{"select", "--load", "0", "--span", "4", "--units", "si"},
       "purlin: option --load takes a number above 0 (the roof load, N/m2), not '0'"},
      {{"select", "--load", "150", "--span", "4", "--spacing", "-1"},
       "purlin: option --spacing takes a number above 0 (the purlin spacing along the roof, m), not '-1'"},
      {{"select", "--load", "150", "--span", "4", "--format", "csv"},
       "purlin: option --format takes text or json, not 'csv'"},
      {{"chart", "--slope", "25", "--ix", "100", "--zx", "20", "--load", "60", "--mass", "-1", "-o", "c.svg"},
       "purlin: option --mass takes a number 0 or more (the purlin's mass, kg/m), not '-1'"},
      // The check: every input, and the options that would have no effect.
      {{"check", "--span", "4", "--dead", "30"},
       "purlin: option --section is required: a lip channel C-HxAxCxt (mm), such as C-100x50x20x2.3"},
      {{"check", "--ix", "80.7", "--zx", "16.1", "--span", "4", "--dead", "30"},
       "purlin: option --ix: the check takes a lip channel by --section, whose weak axis and flange it needs"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4"},
       "purlin: option --dead is required: a number 0 or more (the dead load on the roof surface, kg/m2)"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "-1", "--units", "si"},
       "purlin: option --dead takes a number 0 or more (the dead load on the roof surface, N/m2), not '-1'"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "12.5", "--dead", "30"},
       "purlin: option --span takes a number from 1 to 12 (the span, m), not '12.5'"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "405", "--dead", "30"},
       "purlin: option --span takes a number from 1 to 12 (the span, m), not '405'; the span is in metres"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--wind", "x"},
       "purlin: option --wind takes a number (the wind pressure normal to the roof, kg/m2; below 0 for suction), "
       "not 'x'"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--sag-rods", "1.5"},
       "purlin: option --sag-rods takes 0, 1 or 2 (the sag rods: none, one at mid-span, two at the thirds), "
       "not '1.5'"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--rod", "M12"},
       "purlin: option --rod takes effect with sag rods: give --sag-rods 1 or 2"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--rods-brace-lower-flange"},
       "purlin: option --rods-brace-lower-flange takes effect with sag rods: give --sag-rods 1 or 2"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--lb", "5"},
       "purlin: option --lb takes a number above 0, at most the span (the unbraced length of the lower flange, "
       "m), not '5'"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--steel", "SS400"},
       "purlin: option --steel takes SSC400 (the steel of the lip channel), not 'SS400'"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--format", "json", "-o", "s.pdf"},
       "purlin: option -o: a .pdf file is the typeset sheet; --format json cannot go into it"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--limit"},
       "purlin: option --limit takes a number from 100 to 1000 (the deflection limit L/N), and none was given"},
      // What happened, said as it happened.
      {table_of("1600", "25", "100", "20", {"--slope", "3"}), "purlin: option --slope is given twice"},
      {{"table", "--slope", "--ix", "100", "--zx", "20"},
       "purlin: option --slope takes a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10), and none was "
       "given"},
      {{"select", "--load", "--span", "4"},
       "purlin: option --load takes a number above 0 (the roof load, kg/m2), and none was given"},
      {{"table", "--ix", "100", "--zx", "20", "--slope", "--"},
       "purlin: option --slope takes a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10), and none was "
       "given"},
      // Nothing after "=" is no value, and the next argument is not taken for it.
      {{"table", "--slope=", "--ix", "100", "--zx", "20"},
       "purlin: option --slope takes a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10), and none was "
       "given"},
      {{"sections", "--format="}, "purlin: option --format takes text, csv or json, and none was given"},
      // The program's own flags take no value either.
      {{"--version=off"}, "purlin: option --version takes no value, not 'off'"},
      {{"--bogus=1"}, "purlin: unknown option --bogus=1"},
      {{"--help=x=y", "table"}, "purlin: option --help takes no value, not 'x=y'"},
      {{"sections", "--help=1"}, "purlin: option --help takes no value, not '1'"},
      {{"select", "--load", "150"}, "purlin: option --span is required: a number from 1 to 12 (the span, m)"},
      {table_of("1600", "25", "100", "20", {"--", "--name", "x"}), "purlin: unexpected argument --name"},
      {{"sections", "extra"}, "purlin: unexpected argument extra"},
      {{"--", "table"}, "purlin: unexpected argument table"},
      {{"--"}, "purlin: a command is required (the commands: table, sections, select, chart, check, building)"},
      {table_of("1600", "25", "100", "20", {"--print=no"}), "purlin: option --print takes no value, not 'no'"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--snow", "60", "--heavy-snow=1"},
       "purlin: option --heavy-snow takes no value, not '1'"},
      // Values and names echoed with their control characters escaped.
      {table_of("1600", "25", "100", "20", {"--name", "\x1b[31mred"}),
       "purlin: option --name takes a text of at most 30 columns, without control characters, "
       "that Shift-JIS can hold, not '\\e[31mred'"},
      {{"--bo\x7fgus"}, "purlin: unknown option --bo\\x7fgus"},
      {{"fr\nob"}, "purlin: unknown command fr\\nob"},
      {table_of("1600", "25", "1\r\n", "20"),
       "purlin: option --ix takes a number above 0 (the second moment of area, cm4), not '1\\r\\n'"},
      // At a locale that is not UTF-8, the name is the Shift-JIS it must be, and the message names the locale.
      {table_of("1600", "25", "100", "20", {"--name", "\x82"}),
       "purlin: option --name: the locale's character set is ANSI_X3.4-1968, not UTF-8, so the name is read "
       "as Shift-JIS, and '\\x82' is not Shift-JIS; type it at a UTF-8 locale (LANG=C.UTF-8)"},
      {table_of("1600", "25", "100", "20", {"--name", "a\x80" "b"}),
       "purlin: option --name: the locale's character set is ANSI_X3.4-1968, not UTF-8, so the name is read "
       "as Shift-JIS, and 'a\\x80b' is not Shift-JIS; type it at a UTF-8 locale (LANG=C.UTF-8)"},
      {table_of("1600", "25", "100", "20", {"--name", "\xfd\x40"}),
       "purlin: option --name: the locale's character set is ANSI_X3.4-1968, not UTF-8, so the name is read "
       "as Shift-JIS, and '\xfd\x40' is not Shift-JIS; type it at a UTF-8 locale (LANG=C.UTF-8)"},
      // Options that would change nothing.
      {table_of("1600", "25", "100", "20", {"--format", "csv", "--print"}),
       "purlin: option --format would have no effect: --print sends the table's records, and without -o nothing "
       "else is written"},
      {table_of("1600", "25", "100", "20", {"--paper", "a4"}),
       "purlin: option --paper would have no effect: it is the sheet of a PDF file (-o FILE.pdf)"},
      {table_of("1600", "25", "100", "20", {"--paper", "letter", "-o", "t.csv"}),
       "purlin: option --paper would have no effect: it is the sheet of a PDF file (-o FILE.pdf)"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--paper", "letter"},
       "purlin: option --paper would have no effect: it is the sheet of a PDF file (-o FILE.pdf)"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--print", "--format", "json"},
       "purlin: option --format would have no effect: --print sends the sheet, and without -o nothing else is "
       "written"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--paper", "a5", "-o", "s.pdf"},
       "purlin: option --paper takes a4 or letter, not 'a5'"},
      {{"check", "--section", "C-100x50x20x2.3", "--zx", "3", "--span", "4", "--dead", "30"},
       "purlin: option --zx: the check takes a lip channel by --section, whose weak axis and flange it needs"},
      {{"select", "--span", "4", "--load", "100", "--wind", "-50"},
       "purlin: option --wind would have no effect: it is one of the check's, which --dead asks for"},
      {{"select", "--span", "4", "--load", "100", "--limit", "1.5"},
       "purlin: option --limit takes 180, 200, 300, 360, 400, 450 or 600 (the deflection limit L/n), not '1.5'"},
      {{"select", "--span", "4", "--load", "100", "--limit", "2000"},
       "purlin: option --limit takes 180, 200, 300, 360, 400, 450 or 600 (the deflection limit L/n), not '2000'"},
      {{"select", "--span", "x", "--load", "100"}, "purlin: option --span takes a number from 1 to 12 (the span, m), not 'x'"},
      {{"select", "--span", "4", "--load", "100", "--limit", "x"},
       "purlin: option --limit takes 180, 200, 300, 360, 400, 450 or 600 (the deflection limit L/n), not 'x'"},
      // 0 is the stress columns' limit, which is no deflection limit.
      {{"select", "--span", "4", "--load", "100", "--limit", "0"},
       "purlin: option --limit takes 180, 200, 300, 360, 400, 450 or 600 (the deflection limit L/n), not '0'"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--sag-rods", "x"},
       "purlin: option --sag-rods takes 0, 1 or 2 (the sag rods: none, one at mid-span, two at the thirds), "
       "not 'x'"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--heavy-snow"},
       "purlin: option --heavy-snow would have no effect: its cases are those of the snow of --snow or --snow-depth"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--snow-guards"},
       "purlin: option --snow-guards would have no effect: they hold the snow of --snow or --snow-depth"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--purlins-per-rod", "2"},
       "purlin: option --purlins-per-rod takes effect with sag rods: give --sag-rods 1 or 2"},
      // The site's wind: the four together, each in its range, and not beside a typed --wind.
      {site_check({"--v0", "34", "--height", "10"}),
       "purlin: options --v0, --terrain, --height and --zone go together: --terrain and --zone are missing"},
      {site_check({"--zone", "edge"}),
       "purlin: options --v0, --terrain, --height and --zone go together: --v0, --terrain and --height are missing"},
      {site_check({"--v0", "29", "--terrain", "III", "--height", "10", "--zone", "edge"}),
       "purlin: option --v0 takes a number from 30 to 46 (the region's design wind speed V0, m/s), not '29'"},
      {site_check({"--v0", "34", "--terrain", "V", "--height", "10", "--zone", "edge"}),
       "purlin: option --terrain takes I, II, III or IV (the terrain's roughness category), not 'V'"},
      {site_check({"--v0", "34", "--terrain", "III", "--height", "61", "--zone", "edge"}),
       "purlin: option --height takes a number above 0, at most 60 (H, the mean of the building's height and its "
       "eaves' height, m; above 60 m the wind needs the Minister's approval), not '61'"},
      {site_check({"--v0", "34", "--terrain", "III", "--height", "0", "--zone", "edge"}),
       "purlin: option --height takes a number above 0, at most 60 (H, the mean of the building's height and its "
       "eaves' height, m; above 60 m the wind needs the Minister's approval), not '0'"},
      {site_check({"--v0", "34", "--terrain", "III", "--height", "10", "--zone", "eaves"}),
       "purlin: option --zone takes general, edge, corner or ridge-end (the purlin's zone of the roof), not 'eaves'"},
      {site_check({"--v0", "34", "--terrain", "III", "--height", "10", "--zone", "edge", "--closure", "canopy"}),
       "purlin: option --closure takes closed or open (an open building has walls with a dominant opening; a "
       "canopy is not covered), not 'canopy'"},
      {site_check({"--v0", "34", "--terrain", "III", "--height", "10", "--zone", "edge", "--roof", "hip"}),
       "purlin: option --roof takes gable or mono (the roof's form), not 'hip'"},
      {site_check({"--v0", "34", "--terrain", "III", "--height", "10", "--zone", "edge", "--plan", "48x"}),
       "purlin: option --plan takes the plan's sides AxB in m, each above 0, such as 48x60, not '48x'"},
      {site_check({"--v0", "34", "--terrain", "III", "--height", "10", "--zone", "edge", "--wind", "-100"}),
       "purlin: options --wind and --v0: give one of them (a wind pressure typed, or the site's wind)"},
      {site_check({"--closure", "open"}),
       "purlin: option --closure would have no effect: it describes the site's wind of --v0, --terrain, --height "
       "and --zone"},
      // The site's snow: its depth, unit weight and roof length, in range and consistent.
      {site_check({"--snow-depth", "0"}), "purlin: option --snow-depth takes a number above 0 (the design snow depth, "
                                          "cm), not '0'"},
      {site_check({"--snow-depth", "30", "--snow", "60"}),
       "purlin: options --snow and --snow-depth: give one of them (a snow load typed, or the site's snow depth)"},
      {site_check({"--snow-depth", "10", "--snow-unit", "19"}),
       "purlin: option --snow-unit takes a number 20 or more (the snow's unit weight, N/m2 per cm of depth), not "
       "'19'"},
      {site_check({"--snow-depth", "100"}),
       "purlin: option --snow-depth: a design depth of 1 m or more makes a heavy-snow area (Notice 1455 of 2000), "
       "with its long-term snow case and the authority's unit weight: give --heavy-snow and --snow-unit"},
      {site_check({"--snow-depth", "150", "--heavy-snow"}),
       "purlin: option --snow-unit is required with --heavy-snow: the local authority sets the unit weight of snow "
       "(N/m2 per cm of depth), often varying with the depth"},
      {site_check({"--snow-depth", "30", "--slope", "10"}),
       "purlin: option --roof-length is required: outside heavy-snow areas a snow depth of 15 cm or more on a roof "
       "of 15 degrees or less takes the rain-on-snow increase (up to 1.67), which cannot be decided without the "
       "roof's length"},
      {site_check({"--snow-depth", "30", "--roof-length", "0"}),
       "purlin: option --roof-length takes a number above 0 (the horizontal length from the roof's top to its "
       "lowest edge, eaves included, m), not '0'"},
      {site_check({"--roof-length", "20"}),
       "purlin: option --roof-length would have no effect: it belongs to the snow from its depth, which "
       "--snow-depth gives"},
      {site_check({"--snow-removal"}),
       "purlin: option --snow-removal would have no effect: it belongs to the snow from its depth, which "
       "--snow-depth gives"},
      {site_check({"--snow-unit", "30"}),
       "purlin: option --snow-unit would have no effect: it belongs to the snow from its depth, which --snow-depth "
       "gives"},
      {site_check({"--snow-limit", "300"}),
       "purlin: option --snow-limit would have no effect: it is the deflection limit under the snow of --snow or "
       "--snow-depth"},
      {site_check({"--snow", "60", "--snow-limit", "never"}),
       "purlin: option --snow-limit takes a number above 0, or none (the deflection limit L/N under the design "
       "snow), not 'never'"},
      {{"select", "--span", "4", "--load", "100", "--v0", "34"},
       "purlin: option --v0 would have no effect: it is one of the check's, which --dead asks for"},
      {{"chart", "--slope", "25", "--ix", "100", "--zx", "20", "--mass", "3", "-o", "c.svg"},
       "purlin: option --mass would have no effect: the own weight is added to --load"},
      {{"chart", "--slope", "25", "--ix", "100", "--zx", "20", "--mass", "-1", "-o", "c.svg"},
       "purlin: option --mass would have no effect: the own weight is added to --load"},
      {{"chart", "--slope", "25", "--ix", "100", "--zx", "20", "--no-self-weight", "-o", "c.svg"},
       "purlin: option --no-self-weight would have no effect: the own weight is added to --load"},
      // A short option with its value attached is the option given, and so are the parser's
      // own flags, which take no value either.
      {{"table", "-oa3", "-o", "b3", "--slope", "0", "--ix", "1", "--zx", "1"}, "purlin: option -o is given twice"},
      {{"table", "-oa3", "--slope", "0", "--ix", "1", "--zx", "1", "--output", "b3"}, "purlin: option -o is given twice"},
      {{"--version", "--version"}, "purlin: option --version is given twice"},
      {{"--help", "-h"}, "purlin: option --help is given twice"},
      {{"table", "-h", "--help"}, "purlin: option --help is given twice"},
      {{"table", "-h=1"}, "purlin: option -h takes no value, not '1'"},
      {{"table", "-hx"}, "purlin: option -h takes no value, not 'x'"},
      {{"-h=1"}, "purlin: option -h takes no value, not '1'"},
      {{"check", "--section", "C-100x50x20x2.3", "--span", "4", "--dead", "30", "--sag-rods", "1",
        "--purlins-per-rod", "1001"},
       "purlin: option --purlins-per-rod takes a whole number from 1 to 1000 (the purlins one rod collects up to its "
       "anchorage), not '1001'"},
      // At a locale that is not UTF-8 a UTF-8 × is not the heading's character set.
      {{"table", "--section", "C-100\xc3\x97" "50\xc3\x97" "20\xc3\x97" "2.3", "--slope", "25"},
       "purlin: option --section: the designation 'C-100\xc3\\x97" "50\xc3\\x97" "20\xc3\\x97" "2.3' is not Shift-JIS, the "
       "character set of this locale; write x in place of each multiplication sign, or give the heading's name with "
       "--name"},
      // Lips that meet across the web are no lip channel.
      {{"table", "--section", "C-100x50x50x2.3", "--slope", "25"},
       "purlin: option --section takes a lip channel C-HxAxCxt (mm), such as C-100x50x20x2.3: 'C-100x50x50x2.3' "
       "is no lip channel: its corners (radii t and 2t) do not fit; the web and the flanges need 4t, the lips 2t, "
       "and the lips must not meet"},
  };
  // The checks are EXPECT, not ASSERT, so one wrong message does not hide the cases after it.
  for (const UsageCase& c : cases) {
    // A fresh process for each case: nothing that one command line sets can carry over to the
    // next.
    ProgramResult result = purlin(c.arguments);
    // A refused command must leave standard output empty, so that a script reading the table
    // through a pipe gets no half answer. The expected message labels the failure, as the case has
    // no name of its own.
    EXPECT_EQ(result.out, "") << c.error;
    // Equality rather than a search: it holds the order, message first and pointer second, and the
    // newline that ends each of the two.
    EXPECT_EQ(result.err, c.error + "\n" + try_help_for(c.arguments));
    // Status 2 is kept for usage errors. The other tests use 1 for a command that was understood
    // but ended badly, such as a selection with no section or a file that could not be written.
    EXPECT_EQ(result.exit_status, 2) << c.error;
  }
}

// Cuts the examples out of the help text of a command, puts them in a shell script behind a shell
// function named purlin, and counts the statuses that function reports. The examples are thus
// tested exactly as printed, with their quotes and line continuations.
TEST(CommandLine, EveryExampleOfTheHelpRunsAsPastedIntoAShell) {
  // A new command with examples in its help has to be added here to have them run.
  for (const char* command : {"table", "sections", "select", "chart", "check"}) {
    const std::string help = purlin({command, "--help"}).out;
    // Both marks belong to the layout of the help: the heading on a line of its own, and "See
    // also" at the start of a line. Rewording either one in the help means changing it here.
    const std::size_t start = help.find("Examples:\n"), end = help.find("\nSee also");
    // An ASSERT, because the substr below would be computed from npos if a mark were absent. It
    // ends the whole test, so the commands after this one are not tried either.
    ASSERT_TRUE(start != std::string::npos && end != std::string::npos) << command;
    // 10 is the length of "Examples:\n", eight letters, the colon and the newline. The cut stops
    // before the newline in front of "See also".
    const std::string examples = help.substr(start + 10, end - start - 10);
    TempDir dir;
    // Each example says its status; a line the shell could not join to its example would be a
    // command of its own, not found.
    dir.write_file("examples.sh", "purlin() { \"" PURLIN_EXECUTABLE "\" \"$@\" >/dev/null 2>&1; echo \"status $?\" >&2; }\n" +
                                      examples);
    // The shell function discards what the program prints and writes "status N" to standard error,
    // so a pipe or a redirection inside an example cannot swallow it; 2>&1 then brings it back
    // together with the shell's own complaints. The script runs inside the temporary folder, so
    // files that examples name by a relative path land there and go with it.
    const std::string said = output_of("cd " + dir.path() + " && sh examples.sh 2>&1");
    // Counts occurrences that do not overlap, moving on by the length of `what` after a match.
    // `what` must not be empty, since the search would then find the same place without end.
    const auto count = [](const std::string& text, const std::string& what) {
      std::size_t n = 0;
      for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
      return n;
    };
    // An example starts with two blanks and the program's name, and must have reported one status.
    // Fewer statuses mean that an example did not run, more that it was broken up or ran twice.
    EXPECT_EQ(count(said, "status "), count(examples, "  purlin ")) << command << "\n" << said;
    // Only a usage error counts against an example. Status 1 is let through, since a check that
    // ends in NG or a selection that finds nothing is still a command typed correctly.
    EXPECT_EQ(count(said, "status 2"), 0u) << command << "\n" << said;
    // The shell's own words for a command it does not know. A continuation line torn from its
    // example would show up here, because it does not go through the purlin function and so
    // reports no status.
    EXPECT_EQ(said.find("not found"), std::string::npos) << command << "\n" << said;
  }
}

// Asked-for information is a success: it goes to standard output with status 0 and an empty
// standard error, unlike the pointer to the help that follows a usage error.
TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  ProgramResult version = purlin({"--version"});
  // The whole output, so the number here has to change together with the program's version.
  EXPECT_EQ(version.out, "purlin 4.30\n");
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.exit_status, 0);
  // The two helps are told apart by the number of arguments below: one argument is the program's
  // help, two are the help of table.
  for (const Arguments& arguments : {Arguments{"--help"}, Arguments{"table", "--help"}}) {
    ProgramResult help = purlin(arguments);
    EXPECT_NE(help.out.find("Usage: purlin"), std::string::npos) << arguments.size();
    // The program's help must name a command, the command's help one of its options. This notices
    // a help that is printed but is the wrong one of the two.
    EXPECT_NE(help.out.find(arguments.size() == 1 ? "table" : "--zx"), std::string::npos);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.exit_status, 0);
  }
  // select needs one of two options, and its help says so where each is, and once below.
  const std::string select = purlin({"select", "--help"}).out;
  // The blanks are part of the expectation: they set the column in which the descriptions start,
  // so a change of the help's layout shows here as well as a change of wording.
  EXPECT_NE(select.find("  --load W              the roof load per m2 of roof, by the tables; or --dead\n"),
            std::string::npos) << select;
  // The counterpart of --load. Each line points to the other option, so a reader who sees only one
  // of them still learns that there is a choice.
  EXPECT_NE(select.find("  --dead G              dead load per m2 of roof, by the whole check; or --load\n"),
            std::string::npos) << select;
  // The newline in front requires the sentence to begin a line of its own instead of trailing an
  // option's description.
  EXPECT_NE(select.find("\nOne of --load and --dead is required: "), std::string::npos) << select;
}

// Takes one spelling as the reference and compares the output of the others with it byte for byte,
// so a value lost or given to the wrong option shows as a different table.
TEST(CommandLine, EveryFormOfAnOptionIsTakenAndTheHelpIsWholeWhereverItIsAsked) {
  // The same table whichever form names its options: spaced, joined by "=", a short option
  // with its value attached, a negative wind as a value, and a command's options before the
  // options of a command not given.
  const ProgramResult spaced = purlin({"table", "--slope", "25", "--ix", "100", "--zx", "20", "--format", "csv"});
  // Must hold before going on: if the reference failed, its empty output would equal the empty
  // output of other failures and the comparisons would prove nothing.
  ASSERT_EQ(spaced.exit_status, 0) << spaced.err;
  // The second list has the options in another order and "-o-", the short option with "-" attached
  // as its value; the third has "--output -". Both name standard output, so the CSV must come out
  // the same as with no -o at all.
  for (const Arguments& arguments :
       {Arguments{"table", "--slope=25", "--ix=100", "--zx=20", "--format=csv"},
        Arguments{"table", "--format", "csv", "-o-", "--zx", "20", "--ix", "100", "--slope", "25"},
        Arguments{"table", "--slope", "25", "--ix", "100", "--zx", "20", "--format", "csv", "--output", "-"}}) {
    const ProgramResult formed = purlin(arguments);
    // The label is the first option as written, which tells the three forms apart.
    EXPECT_EQ(formed.out, spaced.out) << arguments[1];
    EXPECT_EQ(formed.exit_status, 0) << formed.err;
  }
  // The order matters to the comparison below, which cuts the last four elements, --wind with its
  // value and --sag-rods with its value, off the end.
  const Arguments check = {"check", "--section", "C-150x50x20x2.3", "--span", "4.5", "--slope", "30",
                           "--dead", "30", "--wind", "-150", "--sag-rods", "1"};
  const ProgramResult suction = purlin(check);
  EXPECT_EQ(suction.exit_status, 1) << suction.err;  // NG: the lower flange buckles
  // Asking for text gives what the check gives unasked, so text is its default format.
  EXPECT_EQ(purlin(with(check, {"--format", "text"})).out, suction.out);
  // Removes the last four arguments and puts the sag rods back, so the two commands differ only in
  // the wind. The outputs must differ: were -150 not read as the value of --wind, the suction
  // would have no part in the result.
  EXPECT_NE(suction.out, purlin(with(Arguments(check.begin(), check.end() - 4), {"--sag-rods", "1"})).out);
  // Every option is in the help, whatever else is given beside -h or --help.
  const ProgramResult help = purlin({"check", "--help"});
  // The reference for the comparisons below, and so an ASSERT: the requests that follow have to
  // equal this text.
  ASSERT_EQ(help.exit_status, 0);
  for (const char* option : {"--section", "--wind", "--v0", "--snow-depth", "--rods-brace-lower-flange", "-o,--output"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // Neither command gives --section or --dead, which a check requires. Help wins over the missing
  // options, whether it is asked for before or after the others.
  for (const Arguments& arguments : {Arguments{"check", "--span", "4", "--help"}, Arguments{"check", "-h", "--span", "4"}}) {
    const ProgramResult asked = purlin(arguments);
    EXPECT_EQ(asked.out, help.out) << arguments[2];
    EXPECT_EQ(asked.exit_status, 0);
  }
  EXPECT_NE(purlin({"--help"}).out.find("check"), std::string::npos);
}

/// The on-screen table of a dialog session through pipes: the records between the clear screen
/// and the pause, which are the records a printer receives.
std::string dialog_table(const std::string& stress, const std::string& slope,
                         const std::string& ix, const std::string& zx) {
  // The answers in the order the dialog asks for them, one to a line. Any stress but "1600" is
  // answered as choice 2, so callers pass only 1600 or 1400. The name RANDOM is part of the
  // heading, and a command compared with this text must give it by --name.
  ProgramResult dialog = run_program({.input = (stress == "1600" ? "1" : "2") + std::string("\n2\n") +
                                               "RANDOM\n" + slope + "\n" + ix + "\n" + zx + "\n\n4\n"});
  const std::string table_start = clear_screen + line_end;
  // The search starts at 1 to pass over a clear screen at the very beginning of the output, and
  // the table begins after the next one that is followed by a line end. The start is moved past
  // that mark, so the mark itself is not part of the result.
  std::size_t start = dialog.out.find(table_start, 1) + table_start.size();
  // The pause is looked for from the beginning of the output, so this relies on the first pause of
  // the session being the one after the table. The pause text is left out.
  return dialog.out.substr(start, dialog.out.find(pause_text) - start);
}

/// The report's lines of rows: a span, then nine loads.
std::vector<std::string> row_lines(const std::string& report) {
  // Gives the rows without their line ends, so that they can be compared with rows rebuilt from
  // CSV or JSON by as_report_row.
  std::vector<std::string> rows;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line, '\n');) {
    // The report ends its lines with CR LF and getline takes away only the LF. The CR would make a
    // row 79 characters long and fail the test of length below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A row is 78 characters: 6 for the span and 9 times 8 for the loads, two blanks and six
    // columns each. With two decimals in six columns the point of the span is at index 3, for "
    // 1.10" as for " 12.00". The length is tested first, so line[3] exists when it is read.
    if (line.size() == 78 && line[3] == '.' && line.find("SPAN") == std::string::npos) rows.push_back(line);
  }
  return rows;
}

/// A CSV line as the report edits it: the span and each load right-justified in 6 columns,
/// asterisks across a load too wide for them.
std::string as_report_row(const std::string& csv_line) {
  // Turns the start of a line, "1.10,780,702", into "  1.10     780     702": four digits and a
  // point padded to six, then two blanks and three more of padding before each load.
  std::istringstream fields(csv_line);
  std::string field, row;
  for (int column = 0; std::getline(fields, field, ','); ++column) {
    // Only the last field of a CSV line can carry the CR. Left in place it would count as a column
    // and shift the short-term load.
    if (!field.empty() && field.back() == '\r') field.pop_back();
    // Has to come before the padding below: the size is unsigned, and 6 minus 7 would wrap round
    // to a huge number of blanks. A load of 1000000 is thus shown as six asterisks, while 999999
    // still fits.
    if (field.size() > 6) field = "******";
    row += (column == 0 ? "" : "  ") + std::string(6 - field.size(), ' ') + field;
  }
  return row;
}

// Draws random answers, has the dialog print its table for them, and requires the report to be the
// same bytes and the CSV and JSON rows to be the same rows once edited as the report edits them.
// The dialog is the standard; the test holds no loads of its own.
TEST(CommandLine, EveryFormatCarriesTheDialogsTableForTheSameAnswers) {
  // Values at the reader's edges: blanks inside, exponents with and without a letter, ten
  // columns, a sign, a leading point, a section so stiff its loads go past 32 bits.
  const std::vector<std::string> slopes = {"0", "25", "2 5", ".5", "1E1", "3.5", "100", "1.5+1"};
  // The strings go unread to the dialog and to the command line alike, so what is compared
  // includes the two readings of a number: 1D2 has to be 100 to both.
  const std::vector<std::string> ixs = {"100", "1E3", "47.3", "5000", "1D2", "3.3E3", "250.5",
                                        "9999999999", "+12000"};
  const std::vector<std::string> zxs = {"20", "400", "98.7", "1E2", "5.3", "800", "2.1E2", "1"};
  // A fixed seed: a failure comes back on the next run. The C++ standard fixes the sequence of
  // mt19937 for a given seed, and taking a remainder instead of a library distribution, whose
  // results may differ between libraries, keeps the answers the same everywhere.
  std::mt19937 random(20261221);
  // Captures the generator by reference, so each call moves it on. Adding a value to a list
  // changes the remainders and with them the combinations that are tried.
  auto pick = [&](const std::vector<std::string>& values) { return values[random() % values.size()]; };
  std::size_t rows_compared = 0;
  for (int round = 0; round < 16; ++round) {
    const std::string stress = random() % 2 ? "1600" : "1400";
    // Three declarators in one declaration are evaluated from left to right, so the draws fall to
    // slope, ix and zx in that order with any compiler.
    const std::string slope = pick(slopes), ix = pick(ixs), zx = pick(zxs);
    // Puts the answers of the round into the failure message; without them a difference could not
    // be traced to its inputs.
    SCOPED_TRACE(stress + " " + slope + " " + ix + " " + zx);
    const std::string dialog = dialog_table(stress, slope, ix, zx);
    // The name is the one dialog_table types, as the report's heading is compared too.
    const Arguments answers = table_of(stress, slope, ix, zx, {"--name", "RANDOM"});

    ProgramResult report = purlin(with(answers, {"--format", "report"}));
    // Byte for byte, heading and line ends included, which is stricter than the comparison of rows
    // made for the other two formats.
    EXPECT_EQ(report.out, dialog);
    EXPECT_EQ(report.exit_status, 0);

    Arguments csv_arguments = answers;
    csv_arguments.insert(csv_arguments.end(), {"--format", "csv"});
    ProgramResult csv = purlin(csv_arguments);
    std::vector<std::string> csv_rows;
    // The inputs come first in the CSV and end with an empty line. The four characters skipped are
    // the CR LF of the last input line and the CR LF of the empty one.
    std::istringstream lines(csv.out.substr(csv.out.find("\r\n\r\n") + 4));  // after the inputs
    std::string line;
    std::getline(lines, line);
    // The CR stays at the end because getline removes only the LF. Besides the names this fixes
    // the order of the columns, on which the comparison with the report's rows depends.
    EXPECT_EQ(line, "span_m,L/180,L/200,L/300,L/360,L/400,L/450,L/600,long_term,short_term\r");
    while (std::getline(lines, line)) csv_rows.push_back(as_report_row(line));
    // Compares the lists as a whole, so a row too many or too few fails like a wrong load.
    EXPECT_EQ(csv_rows, row_lines(dialog));
    rows_compared += csv_rows.size();

    Arguments json_arguments = answers;
    json_arguments.insert(json_arguments.end(), {"--format", "json"});
    const nlohmann::json json = nlohmann::json::parse(purlin(json_arguments).out);
    std::vector<std::string> json_rows;
    // Each row is brought back to the form of a CSV line so that the same editing serves both
    // formats. The columns are read by name in the report's order, since the order of keys in a
    // JSON object carries no meaning.
    for (const nlohmann::json& row : json["rows"]) {
      char span[16];
      // JSON holds the span as a number, 1.1 for instance, while the report prints 1.10. The two
      // decimals have to be restored before the texts can be equal.
      std::snprintf(span, sizeof span, "%.2f", row["span_m"].get<double>());
      std::string csv_line = span;
      for (const char* column : {"L/180", "L/200", "L/300", "L/360", "L/400", "L/450", "L/600",
                                 "long_term", "short_term"})
        csv_line += "," + std::to_string(row[column].get<std::int64_t>());
      json_rows.push_back(as_report_row(csv_line));
    }
    // The loads were read as 64-bit integers above, because the stiffest section has loads past 32
    // bits; a narrower type would spoil the very loads that the report shows as asterisks.
    EXPECT_EQ(json_rows, row_lines(dialog));
  }
  // Over 16 rounds this asks for more than 25 rows a table on average. Two empty lists are equal,
  // so without it the comparisons could pass on tables that print nothing.
  EXPECT_GT(rows_compared, 400u);  // the tables are long ones, not empty ones
}

// The values are those the program worked with, not the text typed: ".01" comes back as 0.01 and
// "1E2" as 100.0.
TEST(CommandLine, TheJsonObjectHoldsTheInputsAsTheTableUsedThem) {
  ProgramResult json = purlin(table_of("1400", "25", ".01", "1E2", {"--format", "json", "--name", "C-100x50x20x2.3"}));
  // Searches the raw text instead of parsing it, because parsing would lose what is tested: the
  // order of the keys, the indentation, and the stress as an integer beside numbers that keep
  // their ".0".
  EXPECT_NE(json.out.find("\"inputs\": {\n    \"name\": \"C-100x50x20x2.3\",\n    \"stress\": 1400,\n"
                          "    \"slope\": 25.0,\n    \"ix\": 0.01,\n    \"zx\": 100.0,\n"
                          "    \"spacing\": 1.0,\n    \"units\": \"kgf\"\n  },\n"
                          "  \"units\": {\n    \"load\": \"kg/m2\",\n    \"stress\": \"kg/cm2\",\n"
                          "    \"span\": \"m\"\n  },\n  \"not_checked\": \"Strong axis only: "),
            std::string::npos)
      << json.out.substr(0, 400);
  EXPECT_EQ(json.exit_status, 0);
  const nlohmann::json si = nlohmann::json::parse(
      purlin(table_of("1400", "25", ".01", "1E2", {"--format", "json", "--units", "si", "--spacing", "1.8"})).out);
  // The stress was typed as 1400, in kg/cm2, although the units are SI. It is accepted and given
  // back in N/mm2: 1400 times 0.0980665 is 137.29, shown as 137.3.
  EXPECT_EQ(si["inputs"]["stress"], 137.3);
  EXPECT_EQ(si["inputs"]["spacing"], 1.8);
  // The units go with the figures: a reader of the object can tell N/m2 from kg/m2 without knowing
  // the command that made it.
  EXPECT_EQ(si["units"]["load"], "N/m2");
  EXPECT_EQ(si["units"]["stress"], "N/mm2");
}

// Spells out the defaults, a spacing of 1 m and kilogram units, and requires the same output, so
// stating them must add no line to the heading.
TEST(CommandLine, PurlinsOneMetreApartInKilogramsGiveTheDialogsReport) {
  const Arguments plain = table_of("1600", "25", "100", "20");
  const Arguments stated = table_of("1600", "25", "100", "20", {"--spacing", "1", "--units", "kgf"});
  EXPECT_EQ(purlin(stated).out, purlin(plain).out);
}

TEST(CommandLine, TheReportsHeadingSaysTheSpacingAndTheUnits) {
  const Arguments report = {"--format", "report"};
  const std::string at_one_metre = purlin(table_of("1600", "25", "100", "20", report)).out;
  // The line before the value and the unit after it are held as bytes, since the report is not
  // UTF-8. The value has three decimals and is written right-justified, 25.000 here.
  const std::string slope_line = "\r\n    \x89\xae\x8d\xaa\x82\xb1\x82\xa4\x94\x7a\x81\x46 25.000   (\xca\xdf\xb0\xbe\xdd\xc4)";
  // The next search is for this line with another behind it. If the slope's line itself were not
  // as expected, that failure would say nothing about the spacing, so the test stops here.
  ASSERT_NE(at_one_metre.find(slope_line), std::string::npos);
  // Another spacing: one more line in the data block, after the slope's.
  const std::string spaced = purlin(table_of("1600", "25", "100", "20", with(report, {"--spacing", "1.8"}))).out;
  // The value ends in the same column as the slope's: two blanks before 1.800 where 25.000 has
  // one.
  const std::string spacing_line = "\r\n    \x82\xe0\x82\xe2\x82\xcc\x8a\xd4\x8a\x75\x81\x46  1.800   (m)";
  // One search for three pieces joined together: the spacing must stand directly after the slope
  // and directly before the next line of the block, with nothing between them.
  EXPECT_NE(spaced.find(slope_line + spacing_line + "\r\n    \x92\x66"), std::string::npos);
  // Newtons: the unit line and the allowable stress in N/mm2.
  const std::string si = purlin(table_of("1600", "25", "100", "20", with(report, {"--units", "si"}))).out;
  // The 68 blanks push the nine characters of the unit to the right edge, up to column 77. A unit
  // of another length would need its own count.
  EXPECT_NE(si.find(std::string(68, ' ') + "Unit:N/m2\r\n"), std::string::npos);
  // 156.9 N/mm2 is 1600 kg/cm2 times 0.0980665. The literal is split after \x46 because the digits
  // that follow would otherwise be read as part of the escape.
  EXPECT_NE(si.find("\x81\x46" "156.9 N/mm2  "), std::string::npos);
  // The new unit has to replace the old one: a heading with both would pass the two searches
  // above.
  EXPECT_EQ(si.find("Kg/m2"), std::string::npos);
}

// 1E37 is a number the reader accepts, unlike the 1E39 refused as a usage error, but the
// arithmetic on it overflows. The program then ends with the run-time error text and status of the
// dialog, not with a message of the command line.
TEST(CommandLine, ArithmeticThatFailsEndsAsTheDialogEndsAndWritesNothing) {
  TempDir dir;
  ProgramResult result = purlin(table_of("1600", "0", "1E37", "100", {"-o", dir.file("t.csv"), "--format", "csv"}));
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n");
  // Neither 2 nor 1: the status sets a failed calculation apart from a wrong option and from a
  // file that cannot be written.
  EXPECT_EQ(result.exit_status, 132);
  // The output file was named but the table was never finished. The folder must hold neither that
  // file nor a temporary one.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// First a file that succeeds, compared with what the same command prints, then three targets that
// fail in different ways, with the folder looked over at the end for traces of them.
TEST(CommandLine, AFileIsWrittenWholeOrNotAtAll) {
  TempDir dir;
  const Arguments csv = table_of("1600", "25", "100", "20", {"--format", "csv"});
  // What the command sends to standard output is the measure of a whole file, so this test does
  // not depend on what the table contains.
  const std::string whole = purlin(csv).out;
  Arguments to_file = csv;
  to_file.insert(to_file.end(), {"-o", dir.file("t.csv")});
  ProgramResult written = purlin(to_file);
  // With a file named by -o nothing goes to standard output: the table goes to one place only.
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(written.exit_status, 0);
  EXPECT_EQ(dir.read_file("t.csv"), whole);

  // A device that fills up part-way, a folder that cannot hold the file, a name that is a
  // folder: the old file stays as it was and nothing else is left.
  dir.write_file("t.csv", "old table\n");
  // The folder serves as a target that exists but cannot be replaced by a file, and afterwards
  // shows whether anything was put inside it instead.
  std::filesystem::create_directory(dir.file("folder"));
  // A target, the conditions for writing to it, and a part of the reason that the message must
  // give.
  struct Failing {
    std::string target;
    // The largest file the run may write, in bytes. It is 100 for the case that must fail
    // part-way: the inputs, the column heading of about 70 characters and the rows come to more
    // than that. The other two cases fail by their target.
    long file_size_limit;
    std::string reason;
  };
  const Failing failures[] = {
      {dir.file("t.csv"), 100, "File too large"},
      {"/proc/purlin-table.csv", 0, ""},
      {dir.file("folder"), 0, "it is a folder"},
  };
  for (const Failing& f : failures) {
    Arguments arguments = csv;
    arguments.insert(arguments.end(), {"-o", f.target});
    // Calls run_program itself because purlin() has no way to pass the limit.
    ProgramResult failed = run_program({.arguments = arguments, .file_size_limit = f.file_size_limit});
    EXPECT_EQ(failed.out, "") << f.target;
    // The message repeats the target as it was typed and then gives the reason, so the start can
    // be compared exactly while the system's wording is only searched for.
    EXPECT_TRUE(failed.err.starts_with("purlin: cannot write " + f.target + ": ")) << failed.err;
    EXPECT_NE(failed.err.find(f.reason), std::string::npos) << failed.err;
    // The command line was in order and the writing failed, hence 1. No pointer to the help is due
    // here.
    EXPECT_EQ(failed.exit_status, 1) << f.target;
  }
  // The case limited to 100 bytes wrote to this very name. Had the program opened the old file and
  // written into it, its contents would be gone by now.
  EXPECT_EQ(dir.read_file("t.csv"), "old table\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("folder")));
  // Counts what is left in the folder by adding 1 for an entry with a path, which a directory
  // entry has. A third entry would be a temporary file that a failed write did not take away.
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) entries += !entry.path().empty();
  EXPECT_EQ(entries, 2u);  // t.csv and the folder
}

TEST(CommandLine, ASectionByItsNameIsTheDialogsTableForItsHandbookFigures) {
  const ProgramResult by_name = purlin({"table", "--section", "C-100x50x20x2.3", "--slope", "25"});
  // The designation has to be given as the name here, because a table asked for by --section puts
  // it in the heading by itself.
  const ProgramResult typed =
      purlin(table_of("1600", "25", "80.7", "16.1", {"--name", "C-100x50x20x2.3"}));
  EXPECT_EQ(by_name.out, typed.out);
  EXPECT_EQ(by_name.exit_status, 0);
  // --ix or --zx given as well overrides the handbook's; --name the designation.
  EXPECT_EQ(purlin({"table", "--section", "C-100x50x20x2.3", "--slope", "25", "--ix", "90", "--name", "X"}).out,
            purlin(table_of("1600", "25", "90", "16.1", {"--name", "X"})).out);
  EXPECT_EQ(purlin({"table", "--section", "C-100x50x20x2.3", "--slope", "25", "--zx", "20", "--name", "X"}).out,
            purlin(table_of("1600", "25", "80.7", "20", {"--name", "X"})).out);
  // A lip of 4 mm is too short for a thickness of 2.3 mm: its corner needs twice the thickness,
  // 4.6 mm. The text has the right form, so this is refused for its geometry and not for its
  // spelling.
  ProgramResult bad = purlin({"table", "--section", "C-100x50x4x2.3", "--slope", "25"});
  EXPECT_EQ(bad.exit_status, 2);
  EXPECT_TRUE(bad.err.starts_with("purlin: option --section takes a lip channel")) << bad.err;
}

/// The lines of a selection that name sections, as their designations.
std::vector<std::string> selected(const std::string& out) {
  // Takes the text up to the first blank of a line that begins with "C-". No sentence of the
  // output may begin a line that way, or its first word would be counted as a section.
  std::vector<std::string> names;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("C-")) names.push_back(line.substr(0, line.find(' ')));
  return names;
}

// Finds the exact point at which one section drops out of the list, from both sides, with the own
// weight counted, not counted, and spread over a wider spacing.
TEST(CommandLine, SelectTakesASectionWhoseLoadsAreAtLeastTheLoadAndItsOwnWeight) {
  // At 4.10 m C-150x50x20x2.3 (4.96 kg/m) carries 245 kg/m2 by L/200 and 213 by its long-term
  // stress: 208 and its own weight (212.96) it carries, 209 (213.96) it does not.
  auto carries = [](const std::string& load, const Arguments& more = {}) {
    // 4.10 m is a row of the tables, so no rounding of the span to another row enters the figures.
    Arguments arguments = {"select", "--span", "4.10", "--load", load};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const std::vector<std::string> names = selected(purlin(arguments).out);
    // Exactly once: a section listed twice would count as not carried and fail the cases that
    // expect it.
    return std::count(names.begin(), names.end(), "C-150x50x20x2.3") == 1;
  };
  EXPECT_TRUE(carries("208"));
  EXPECT_FALSE(carries("209"));
  // Without the own weight the load may go up to the section's own figure: 213 equals the
  // long-term load and passes, 214 does not. The comparison includes equality.
  EXPECT_TRUE(carries("213", {"--no-self-weight"}));
  EXPECT_FALSE(carries("214", {"--no-self-weight"}));
  // Purlins 2 m apart: each load is halved (106), and the own weight too (2.48).
  EXPECT_TRUE(carries("103", {"--spacing", "2"}));
  // 104 and 2.48 make 106.48. Half of 213 is 106.5, which would carry that, so the refusal shows
  // that the whole number 106 is the limit, as a table prints it. With 103 the sum is 105.48 and
  // the section stays.
  EXPECT_FALSE(carries("104", {"--spacing", "2"}));
  ProgramResult exact = purlin({"select", "--span", "4.10", "--load", "208"});
  // Holds the whole row: mass, own weight at 1 m, the sum needed, the L/200 and long-term loads,
  // and the one that governs, which is the smaller of the two, 213.
  EXPECT_NE(exact.out.find("C-150x50x20x2.3  4.96       4.96   212.96    245       213  long-term\n"),
            std::string::npos) << exact.out;
  EXPECT_EQ(exact.exit_status, 0);
}

TEST(CommandLine, SelectChecksTheWeakAxisOnASlope) {
  // Two rods at the thirds: My = qt L^2/90; every section the tables pass is checked as the
  // check's long-term case G, and the weak axis governs each.
  ProgramResult rods = purlin({"select", "--load", "250", "--span", "6", "--slope", "30", "--spacing", "1.2",
                               "--sag-rods", "2"});
  // The text in full, with its wrapping. In the first row the own weight is 12.7 divided by 1.2,
  // that is 10.58, and the load needed is 260.58. The ratios do not fall steadily down the list,
  // because the order is that of the mass.
  EXPECT_EQ(rods.out,
            "Sections that carry 250 kg/m2 at 6.00 m (purlins 1.2 m apart, deflection L/200,\n"
            "long-term stress 1600 kg/cm2, slope 30, 2 sag rods, own weight counted),\n"
            "lightest first:\n"
            "section          kg/m own weight   needed  L/200 long-term weak axis  governs\n"
            "C-200x75x20x4.5  12.7      10.58   260.58    312       297     0.984  weak axis\n"
            "C-250x75x20x4.0  13.0      10.83   260.83    480       365     0.831  weak axis\n"
            "C-200x75x25x4.5  13.1      10.92   260.92    321       306     0.949  weak axis\n"
            "C-250x75x25x4.0  13.3      11.08   261.08    493       377     0.795  weak axis\n"
            "C-250x75x20x4.5  14.5      12.08   262.08    532       405     0.754  weak axis\n"
            "C-250x75x25x4.5  14.9      12.42   262.42    548       417     0.723  weak axis\n"
            "Own weight: the mass over the spacing, per m2 of roof; needed: the load and the\n"
            "own weight, which both loads of the row must reach (both shown to 0.01, compared\n"
            "unrounded).\n"
            "Weak axis: the long-term case G as 'purlin check --dead W' checks it at the\n"
            "row's span, with the table's stress: (sx + sy)/ft <= 1; the weak axis column is\n"
            "the larger ratio. Wind, snow and lateral buckling are not checked here: for a\n"
            "roof with its own loads, use 'purlin select --dead'.\n");
  EXPECT_EQ(rods.exit_status, 0);
  EXPECT_EQ(rods.err, "");
  // Without rods no section holds; and the roof the check of C-125x50x20x2.3 fails (its
  // weak-axis deflection) never names it, though the tables alone do.
  ProgramResult none = purlin({"select", "--load", "250", "--span", "6", "--slope", "30", "--spacing", "1.2"});
  // The same request without the rods. The weak axis alone empties the list, and the sentence says
  // "no sag rods" so that the reader sees which condition to change.
  EXPECT_EQ(none.out,
            "No section of the catalogue carries 250 kg/m2 at 6.00 m (purlins 1.2 m apart,\n"
            "deflection L/200, long-term stress 1600 kg/cm2, slope 30, no sag rods, own\n"
            "weight counted).\n");
  // An empty selection is an answer and not a usage error, but a script must be able to tell it
  // from a list, hence status 1.
  EXPECT_EQ(none.exit_status, 1);
  const Arguments roof = {"select", "--load", "60", "--span", "5", "--spacing", "1.2", "--slope", "30"};
  const std::vector<std::string> checked = selected(purlin(roof).out);
  // The first row is the lightest, so this is the section a reader would take. The one tested
  // below is lighter and would stand before it if it had passed.
  EXPECT_EQ(checked.front(), "C-150x65x20x2.3");
  EXPECT_EQ(std::count(checked.begin(), checked.end(), "C-125x50x20x2.3"), 0);
  // The same roof with the weak axis left out, to show that it is this check and not the tables
  // that removes the lighter section.
  Arguments tables_alone = roof;
  tables_alone.push_back("--strong-axis-only");
  ProgramResult alone = purlin(tables_alone);
  // The warning comes before the list, so it is read even when only the first lines are. The own
  // weight of the first row is 4.51 divided by 1.2, 3.76.
  EXPECT_TRUE(alone.out.starts_with(
      "The tables' reading alone (--strong-axis-only): the weak axis is not checked.\n"
      "Sections that carry 60 kg/m2 at 5.00 m (purlins 1.2 m apart, deflection L/200,\n"
      "long-term stress 1600 kg/cm2, slope 30, own weight counted), lightest first:\n"
      "section          kg/m own weight   needed  L/200 long-term  governs\n"
      "C-125x50x20x2.3  4.51       3.76    63.76     76        97  deflection\n"))
      << alone.out;
  // The closing note must say what was left out and where to have it checked. The expected text is
  // written without line breaks inside the sentence and is compared through sentences_of.
  EXPECT_TRUE(sentences_of(alone.out).ends_with("\nStrong axis only: the loads bound the load normal to the roof. On a slope the "
                                  "part along the roof bends the purlin about its weak axis, which is not checked "
                                  "here (it is taken as held by sag rods or the roofing); for a roof with its own "
                                  "loads, use 'purlin check'.\n"));
  // The ratio shown is the check's: C-150x65x20x2.3 on that roof, checked at the table's stress.
  ProgramResult sheet = purlin({"check", "--section", "C-150x65x20x2.3", "--dead", "60", "--span", "5", "--spacing",
                                "1.2", "--slope", "30", "--stress", "1600", "--format", "json"});
  // The row of the section in the selection, whose weak-axis ratio is then looked up in the output
  // of the check command. Two commands must not give two ratios for one purlin.
  EXPECT_NE(purlin(roof).out.find("C-150x65x20x2.3  5.50       4.58    64.58    139       146     0.904  weak axis\n"),
            std::string::npos);
  // The tolerance is half a unit of the third decimal, since the selection shows only three. The
  // check was given --stress 1600 so that both use the same allowable stress.
  EXPECT_NEAR(nlohmann::json::parse(sheet.out)["max_ratio"].get<double>(), 0.904, 0.0005);
}

// With no slope there is no load along the roof, so leaving out the weak axis changes nothing but
// the opening sentence.
TEST(CommandLine, SelectOnAFlatRoofIsTheTablesReading) {
  const Arguments flat = {"select", "--load", "150", "--span", "4.05"};
  Arguments alone = flat;
  alone.push_back("--strong-axis-only");
  // Adds that sentence in front of the plain output and compares everything, notes included, so no
  // other line may differ.
  EXPECT_EQ("The tables' reading alone (--strong-axis-only): the weak axis is not checked.\n" + purlin(flat).out,
            purlin(alone).out);
  const nlohmann::json json = nlohmann::json::parse(purlin({"select", "--load", "150", "--span", "4.05", "--format", "json"}).out);
  // The object says outright that the weak axis was not checked; a program reading it need not
  // infer this from the slope.
  EXPECT_FALSE(json["weak_axis_checked"].get<bool>());
  // The ratio is absent and not 0, since 0 would read as a check that was made and passed. Reading
  // element 0 of a constant object requires a selection that is not empty, which this load and
  // span give.
  EXPECT_FALSE(json["sections"][0].contains("weak_stress_ratio"));
  // Rods where there is no weak-axis load would change nothing.
  for (const Arguments& arguments :
       {Arguments{"select", "--load", "150", "--span", "4", "--sag-rods", "1"},
        Arguments{"select", "--load", "150", "--span", "4", "--slope", "30", "--sag-rods", "1", "--strong-axis-only"},
        Arguments{"select", "--dead", "30", "--span", "4", "--strong-axis-only"}}) {
    // Three ways to ask for something that would be dropped in silence: rods on a flat roof, rods
    // with the weak axis left out, and the tables' reading together with the whole check that
    // --dead asks for. They are refused instead.
    ProgramResult refused = purlin(arguments);
    EXPECT_EQ(refused.exit_status, 2) << arguments.back();
    EXPECT_EQ(refused.out, "");
  }
  // The reason is checked for the first of the three, since the loop looks only at the status and
  // the empty output.
  EXPECT_EQ(purlin({"select", "--load", "150", "--span", "4", "--sag-rods", "1"}).err,
            "purlin: option --sag-rods would have no effect: a flat roof has no weak-axis load\n"
            "Try 'purlin select --help'.\n");
}

// Printing and selecting have different limits: the printed table ends early for want of its
// smallest column, while a selection looks only at the columns it was asked for.
TEST(CommandLine, SelectReadsASectionBeyondWhereItsTableStopsPrinting) {
  // The printed table of C-125x50x20x2.3 stops before 4.10 m (its L/600 load is below 60 there);
  // it still carries 150 kg/m2 by L/200 at that span, and is the lightest that does.
  ProgramResult between = purlin({"select", "--load", "150", "--span", "4.05"});
  // The span of 4.05 m is read at the 4.10 m row, the one that the printed table of this section
  // does not have.
  EXPECT_EQ(selected(between.out).front(), "C-125x50x20x2.3") << between.out;
  // The search is for a line that starts with the span in its six columns, so a 4.10 elsewhere in
  // the table does not count. Should the table ever print that row, this test no longer shows what
  // it is for.
  EXPECT_EQ(purlin({"table", "--section", "C-125x50x20x2.3", "--slope", "0"}).out.find("\r\n  4.10 "),
            std::string::npos);
}

// The heading repeats the inputs as numbers, so a reader can see how they were understood.
TEST(CommandLine, SelectEchoesTheValuesItUsed) {
  ProgramResult echo = purlin({"select", "--load", "1.5E2", "--span", "4.001", "--spacing", "1.80", "--slope", "2.5E1"});
  // 1.5E2 comes back as 150, 1.80 as 1.8 and 2.5E1 as 25, while 4.001 keeps its third decimal.
  // Even a millimetre beyond the 4.00 m row is read at 4.10 m, as the shorter row would promise
  // too much.
  EXPECT_TRUE(sentences_of(echo.out).starts_with(
      "The span 4.001 m is read at the next longer row of the tables, 4.10 m (the safe side).\n"
      "Sections that carry 150 kg/m2 at 4.001 m (purlins 1.8 m apart, deflection L/200, long-term "
      "stress 1600 kg/cm2, slope 25, no sag rods, own weight counted), lightest first:\n"))
      << echo.out;
  // On a slope the note explains the weak-axis check that was made; on the flat roof below the
  // other note says that only the strong axis was looked at.
  EXPECT_NE(echo.out.find("\nWeak axis: "), std::string::npos);
  EXPECT_NE(echo.out.find("'purlin select --dead'"), std::string::npos);
  ProgramResult flat = purlin({"select", "--load", "150", "--span", "4.05"});
  EXPECT_NE(flat.out.find("Strong axis only: "), std::string::npos);
  EXPECT_NE(flat.out.find("'purlin check'"), std::string::npos);
  // The same request in newtons: 150 kg/m2 times 9.80665 is 1471 N/m2, and 156.9 N/mm2 is the
  // stress of 1600 kg/cm2.
  ProgramResult si = purlin({"select", "--units", "si", "--load", "1471", "--span", "4.5", "--stress", "156.9"});
  EXPECT_NE(sentences_of(si.out).find("Sections that carry 1471 N/m2 at 4.50 m (purlins 1 m apart, deflection L/200, "
                        "long-term stress 156.9 N/mm2, slope 0, own weight counted)"),
            std::string::npos)
      << si.out;
}

TEST(CommandLine, SelectReadsASpanBetweenRowsAtTheNextLongerOneAndOrdersByMass) {
  ProgramResult between = purlin({"select", "--load", "150", "--span", "4.05"});
  EXPECT_TRUE(sentences_of(between.out).starts_with(
      "The span 4.05 m is read at the next longer row of the tables, 4.10 m (the safe side).\n"));
  // The two commands must choose the same sections: the span typed serves only to find the row,
  // and no load is interpolated between rows.
  EXPECT_EQ(selected(between.out), selected(purlin({"select", "--load", "150", "--span", "4.1"}).out));
  // Lightest first; the same mass in the order of the designations.
  std::istringstream lines(between.out);
  // Starts at 0, below the mass of a real section, so the first row passes by its mass and the
  // empty last name is not needed.
  double last_mass = 0;
  std::string last_name, line;
  while (std::getline(lines, line)) {
    if (!line.starts_with("C-")) continue;
    std::istringstream fields(line);
    std::string name;
    double mass;
    // The first two columns of a row are the designation and the mass; the loads after them are
    // not read.
    fields >> name >> mass;
    // Strictly greater in both halves, so the same section listed twice would fail. Names are
    // compared as strings, character by character.
    EXPECT_TRUE(mass > last_mass || (mass == last_mass && name > last_name)) << line;
    last_mass = mass;
    last_name = name;
  }
}

// 1.1 has no exact binary form, so finding the row needs care: taken as a little more than the
// row, it would be read at 1.20 m and this section would be lost.
TEST(CommandLine, SelectReadsASpanThatIsARowAtThatRow) {
  // At 1.10 m C-60x30x10x1.6 carries 398 kg/m2 and its own weight (399.63; L/200 702, long-term
  // 410, as its table prints them); at the 1.20 m row it would not.
  ProgramResult at_row = purlin({"select", "--load", "398", "--span", "1.1"});
  // The output begins with the list at once; the sentence about the next longer row must not
  // appear for a span that is a row.
  EXPECT_TRUE(at_row.out.starts_with("Sections that carry 398 kg/m2 at 1.10 m ")) << at_row.out;
  // The own weight makes 398 into 399.63, which is below both 702 and 410. The long-term load is
  // the smaller and so governs.
  EXPECT_NE(at_row.out.find("\nC-60x30x10x1.6   1.63       1.63   399.63    702       410  long-term\n"),
            std::string::npos)
      << at_row.out;
  // The same figures in the printed table of the section: 702 is its second load, under L/200, and
  // 410 the eighth, the long-term one. The selection must not compute loads that differ from the
  // table's.
  EXPECT_NE(purlin({"table", "--section", "C-60x30x10x1.6", "--slope", "0"})
                .out.find("\n  1.10     780     702     468     390     351     312     234     410     615"),
            std::string::npos);
  const nlohmann::json json = nlohmann::json::parse(purlin({"select", "--load", "398", "--span", "1.1", "--format", "json"}).out);
  // The object gives the row used beside the span, which is how a program can notice a span that
  // was moved to another row.
  EXPECT_EQ(json["row_span_m"], 1.1);
}

// A designation or name is echoed in the error, so a raw escape sequence in it would act on the
// terminal of whoever reads the message. Each case is run at two locales, since what counts as a
// control character depends on the character set.
TEST(CommandLine, ControlCharactersOfADesignationOrANameAreEscapedAtEveryLocale) {
  // Shared tail and beginnings of the expected messages; the cases add only the echoed text
  // between them. The tail ends the line, so the pointer to the help can follow directly.
  const std::string malformed = "' is no lip channel: it is written C-HxAxCxt, sizes in mm\n";
  const std::string section_error = "purlin: option --section takes a lip channel C-HxAxCxt (mm), such as C-100x50x20x2.3: '";
  const std::string name_error = "purlin: option --name takes a text of at most 30 columns, without control characters, that Shift-JIS can hold, not '";
  // The messages are written as they are at the UTF-8 locale, and the loop changes them for the
  // other one.
  const struct {
    Arguments arguments;
    std::string err;
  } cases[] = {
      {{"table", "--slope", "0", "--section", "C-1\x1b[31mx"}, section_error + "C-1\\e[31mx" + malformed},
      {{"check", "--span", "4", "--dead", "3", "--section", "C-\r\n"}, section_error + "C-\\r\\n" + malformed},
      {{"chart", "--slope", "0", "-o", "c.png", "--section", "C-\x1b]0;title\x07" "1x"},
       section_error + "C-\\e]0;title\\x07" "1x" + malformed},
      {{"table", "--slope", "0", "--section", "C-\xc2\x9b" "1x"}, section_error + "C-\\xc2\\x9b" "1x" + malformed},
      {{"table", "--slope", "0", "--ix", "1", "--zx", "1", "--name", "\xc2\x9b" "2J"}, name_error + "\\xc2\\x9b" "2J'\n"},
  };
  // UTF-8 comes first, for which the table holds as it stands. There the bytes C2 9B are a single
  // control character, and both are escaped.
  for (const char* locale : {"C.UTF-8", "C"}) {
    for (const auto& c : cases) {
      ProgramResult result = run_program({.locale = locale, .arguments = c.arguments});
      // A changeable text for this locale: the case is used again in the next round and must keep
      // its message.
      std::string err = c.err;
      // At a locale that is not UTF-8 the text is Shift-JIS: 0xC2 is a character (ﾂ), 0x9B alone is C1.
      if (std::string(locale) == "C") {
        // 8 is the length of the escaped text for the two bytes. The first goes back to a raw
        // byte, as a printable character of its own, and the second stays escaped. The replacement
        // does not contain the text searched for, so the loop ends.
        for (std::size_t at; (at = err.find("\\xc2\\x9b")) != std::string::npos;) err.replace(at, 8, "\xc2\\x9b");
        // And a lead byte 0x9B before '2' is no Shift-JIS: the name's message names the locale.
        if (err.starts_with(name_error))
          err = "purlin: option --name: the locale's character set is ANSI_X3.4-1968, not UTF-8, so the name is read "
                "as Shift-JIS, and '" + err.substr(name_error.size(), err.size() - name_error.size() - 2) +
                "' is not Shift-JIS; type it at a UTF-8 locale (LANG=C.UTF-8)\n";
      }
      // Compares all of standard error, so a raw control character left anywhere in the message
      // makes the texts differ.
      EXPECT_EQ(result.err, err + try_help_for(c.arguments)) << locale;
      EXPECT_EQ(result.exit_status, 2);
    }
  }
}

// The answer "none" in both forms of output, and set apart from a request that cannot be answered.
TEST(CommandLine, SelectSaysSoWhenNoSectionCarriesTheLoad) {
  ProgramResult text = purlin({"select", "--load", "900", "--span", "6"});
  // Wrapped at a word to 80 columns.
  EXPECT_EQ(text.out,
            "No section of the catalogue carries 900 kg/m2 at 6.00 m (purlins 1 m apart,\n"
            "deflection L/200, long-term stress 1600 kg/cm2, slope 0, own weight counted).\n");
  // The sentence goes to standard output as the answer, and the status tells a script that the
  // list is empty.
  EXPECT_EQ(text.exit_status, 1);
  // The longest span and the strictest of the limits at once, so a moderate load is enough to
  // leave no section.
  ProgramResult none = purlin({"select", "--load", "100", "--span", "12", "--limit", "600", "--format", "json"});
  EXPECT_EQ(none.exit_status, 1);
  const nlohmann::json json = nlohmann::json::parse(none.out);
  // The object is still complete, with an empty list and the row that was read, so a program can
  // parse it without looking at the status first.
  EXPECT_TRUE(json["sections"].empty());
  EXPECT_EQ(json["row_span_m"], 12.0);
  // 250 is not one of the limits the tables have a column for. That is a usage error with status
  // 2, in contrast to the status 1 of a limit that was read and met by no section.
  EXPECT_EQ(purlin({"select", "--load", "10", "--span", "2.5", "--limit", "250"}).exit_status, 2);
}

TEST(CommandLine, SectionsListsTheCatalogue) {
  ProgramResult csv = purlin({"sections", "--format", "csv"});
  // The heading and the first section are compared together, which fixes the order of the columns
  // and shows that the list starts with the largest section.
  EXPECT_TRUE(csv.out.starts_with("section,area_cm2,mass_kg_m,ix_cm4,zx_cm3,cy_cm,iy_cm4,zy_cm3\r\n"
                                  "C-250x75x25x4.5,18.92,14.9,1690,135,2.07,129,23.8\r\n"));
  // The worked example, its weak axis from the same geometry.
  EXPECT_NE(csv.out.find("\r\nC-100x50x20x2.3,5.172,4.06,80.7,16.1,1.86,19.0,6.06\r\n"), std::string::npos);
  // One line for the heading and 44 for the sections, counted by their newlines, so the last line
  // must end with one too.
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 45);
  const nlohmann::json json = nlohmann::json::parse(purlin({"sections", "--format", "json"}).out);
  // An ASSERT, as back() below needs a list that is not empty. The number is also the upper limit
  // of --top in select, and the two have to change together.
  ASSERT_EQ(json.size(), 44u);
  EXPECT_EQ(json.back()["section"], "C-60x30x10x1.6");
  // Held as a number in JSON, where the CSV has the text with its digits as printed.
  EXPECT_EQ(json.back()["zx_cm3"], 3.88);
}

#ifdef PURLIN_PDFTOTEXT
// Reads the text back out of the PDF that the chart command writes. It is compiled only where the
// build knows a pdftotext program, so without one the test does not appear at all.
TEST(CommandLine, AChartsLoadIsMarkedWithTheOwnWeightAddedOrSaidToHoldIt) {
  const Arguments chart = {"chart", "--section", "C-100x50x20x2.3", "--slope", "25", "--load", "150"};
  // The mass of 4.06 kg/m is added as a load per m2 at a spacing of 1 m, giving 154.06. With
  // --no-self-weight the label must show the load as typed and say what it includes, or a reader
  // could add the weight a second time.
  const std::pair<Arguments, std::string> cases[] = {
      {chart, u8(u8"150 + 自重 4.06 = 154.06 kg/m²")},
      {with(chart, {"--no-self-weight"}), u8(u8"150 kg/m²（自重を含む）")},
  };
  for (const auto& [arguments, marked] : cases) {
    // A new folder for each case, so the second cannot pass by reading the chart of the first.
    TempDir dir;
    ProgramResult result = run_program({.arguments = with(arguments, {"-o", dir.file("c.pdf")})});
    // Without the file there would be nothing to extract, and the search would fail with a
    // misleading message; this one shows what the program said.
    ASSERT_EQ(result.exit_status, 0) << result.err;
    // The final "-" sends the text to standard output, and -layout keeps words that stand on one
    // line together, so the label can be found as one string.
    const std::string text = output_of(std::string(PURLIN_PDFTOTEXT) + " -layout " + dir.file("c.pdf") + " -");
    EXPECT_NE(text.find(marked), std::string::npos) << text;
  }
}
#endif

// With no arguments the command line must not step in at all: no usage error and no help, but the
// recorded session of the dialog, byte for byte.
TEST(CommandLine, WithoutArgumentsTheProgramIsTheDialog) {
  ProgramResult result = run_program({.input = golden_session("first_table_then_stop.answers")});
  EXPECT_EQ(result.out, golden_session("first_table_then_stop.pipe"));
}

}  // namespace
}  // namespace purlin::testing

namespace purlin::testing {
namespace {

// Runs four selections that differ in their text, among them one by the whole check and one that
// finds nothing, and holds all their lines to the width. It then asks again with --top 3 and
// compares the rows with those of the full list.
TEST(CommandLine, SelectsTextFitsEightyColumnsAndTopListsTheLightest) {
  const std::vector<Arguments> selections = {
      {"select", "--load", "60", "--span", "5", "--spacing", "1.2", "--slope", "30"},
      {"select", "--units", "si", "--load", "600", "--span", "4.05", "--spacing", "1.8", "--slope", "30"},
      {"select", "--span", "4.5", "--slope", "30", "--dead", "30", "--wind", "-150", "--sag-rods", "1"},
      {"select", "--load", "900", "--span", "6"},
  };
  for (const Arguments& arguments : selections) {
    const std::string out = purlin(arguments).out;
    std::istringstream lines(out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) {
      // The size is in bytes, which equals the columns as long as the text is plain ASCII. The
      // longest row allowed is 80 characters without its newline.
      EXPECT_LE(line.size(), 80u) << line;
      // Broken at a blank, which goes: no line ends with one.
      EXPECT_FALSE(line.ends_with(" ")) << line;
      // The rows are gathered in the same pass, as they stand, so the comparison below covers the
      // figures and not only the names.
      if (line.starts_with("C-")) rows.push_back(line);
    }
    // Limiting the list must not change what is in it: a row has to be the same whether or not
    // others follow.
    const std::string top = purlin(with(arguments, {"--top", "3"})).out;
    std::istringstream top_lines(top);
    std::vector<std::string> top_rows;
    for (std::string line; std::getline(top_lines, line);)
      if (line.starts_with("C-")) top_rows.push_back(line);
    // The three lightest: the first three rows of the whole list.
    rows.resize(std::min<std::size_t>(rows.size(), 3));
    // The full list was cut to at most three rows. The minimum matters for the selection that
    // finds nothing: resizing it to 3 would fill it with empty strings, which the program does not
    // print.
    EXPECT_EQ(top_rows, rows) << top;
  }
  const std::string json = purlin({"select", "--load", "60", "--span", "5", "--top", "2", "--format", "json"}).out;
  // The limit holds in JSON as well; here it is the list itself that is shortened.
  EXPECT_EQ(nlohmann::json::parse(json)["sections"].size(), 2u) << json;
  ProgramResult zero = purlin({"select", "--load", "60", "--span", "5", "--top", "0"});
  // 0 would ask for a list that can show nothing, so the range begins at 1. It ends at 44, the
  // number of sections in the catalogue.
  EXPECT_EQ(zero.err, "purlin: option --top takes a whole number from 1 to 44 (the lightest sections listed), not "
                      "'0'\nTry 'purlin select --help'.\n");
  EXPECT_EQ(zero.exit_status, 2);
}

}  // namespace
}  // namespace purlin::testing
