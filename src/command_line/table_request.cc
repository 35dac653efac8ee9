#include "command_line/table_request.h"

#include <string_view>

#include "codepage/cp932.h"
#include "command_line/option_values.h"
#include "console/utf8_terminal.h"
#include "record/field_read.h"
#include "sections/selection.h"

namespace purlin {
namespace {

/// The section name as code page 932, refused when the heading would not show it as given.
PurlinName checked_name(const std::string& given) {
  std::string sjis = given;
  if (locale_is_utf8()) {
    sjis.assign(2 * given.size(), '\0');
    sjis.resize(Cp932Encoder().convert(given, sjis.data()));
    if (sjis.find(geta_mark_cp932) != std::string::npos &&
        given.find(geta_mark_utf8) == std::string::npos)
      throw bad_value("--name", takes_name, given);
  }
  if (sjis.size() > text_field_width) throw bad_value("--name", takes_name, given);
  PurlinName name = read_text_field(sjis).value;
  if (std::string_view(name.data(), sjis.size()) != sjis) throw bad_value("--name", takes_name, given);
  return name;
}

}  // namespace

void add_table_input_options(CLI::App& command, TableInputOptions& options) {
  // Short enough for 80 columns; a usage error says in full what each option takes.
  command.add_option("--stress", options.stress, "1600 (default) or 1400 kg/cm2, long-term")->type_name("KG");
  command.add_option("--slope", options.slope, "roof slope, 0 or more (25: 2.5 in 10); required")->type_name("N");
  command.add_option("--ix", options.ix, "Ix in cm4, above 0; required without --section")->type_name("CM4");
  command.add_option("--zx", options.zx, "Zx in cm3, above 0; required without --section")->type_name("CM3");
  command.add_option("--section", options.section, "a lip channel, C-100x50x20x2.3: its Ix and Zx")
      ->type_name("C-HxAxCxt");
  command.add_option("--name", options.name, "the heading's section name, at most 30 columns")
      ->type_name("TEXT");
}

TableRequest checked_table_request(const TableInputOptions& options) {
  TableRequest table;
  table.input.allowable_stress = checked_stress(options.stress);
  table.input.roof_slope = checked_number("--slope", takes_slope, options.slope, true);
  std::string default_name;
  if (options.section) {
    // The section's Ix and Zx as the handbook prints them, unless given as well.
    const LipChannel section = checked_section(*options.section);
    const TableInput handbook = table_input_of(properties_of(section), 0, 0);
    table.input.ix = options.ix ? checked_number("--ix", takes_ix, options.ix, false) : handbook.ix;
    table.input.zx = options.zx ? checked_number("--zx", takes_zx, options.zx, false) : handbook.zx;
    default_name = designation_of(section);
  } else {
    table.input.ix = checked_number("--ix", takes_ix, options.ix, false);
    table.input.zx = checked_number("--zx", takes_zx, options.zx, false);
  }
  table.name = checked_name(options.name.value_or(default_name));
  return table;
}

}  // namespace purlin
