/*
 * Binds the table's options to a CLI11 command and, after parsing, builds the TableRequest from
 * their text. The numbers come first and the heading's name last, so a bad number is reported
 * before a name that does not fit. The name is converted to code page 932 and read back as a text
 * field, and it is accepted only if it comes through unchanged.
 */
#include "command_line/table_request.h"

#include <string_view>

#include "codepage/cp932.h"
#include "command_line/option_values.h"
#include "console/utf8_terminal.h"
#include "record/field_read.h"
#include "sections/selection.h"

namespace purlin {
namespace {

/// The section name as code page 932; nothing when the heading would not show it as given.
std::optional<PurlinName> heading_name(const std::string& given) {
  // In a locale that is not UTF-8 the bytes are taken as code page 932 already.
  std::string sjis = given;
  if (locale_is_utf8()) {
    // Two bytes for each byte given is room enough, since a code page 932 character takes at most
    // two; the next line cuts the text to the length convert returns.
    sjis.assign(2 * given.size(), '\0');
    sjis.resize(Cp932Encoder().convert(given, sjis.data()));
    // A geta mark that the given text does not contain stands for a character without a code page
    // 932 form.
    if (sjis.find(geta_mark_cp932) != std::string::npos &&
        given.find(geta_mark_utf8) == std::string::npos)
      return std::nullopt;
  }
  // Counts bytes, which match columns here: a double-byte character takes two. It must precede the
  // comparison below, which reads that many bytes of the field.
  if (sjis.size() > text_field_width) return std::nullopt;
  PurlinName name = read_text_field(sjis).value;
  // Compares only the given length, leaving out the padding; a difference means that reading the
  // field changed the text.
  if (std::string_view(name.data(), sjis.size()) != sjis) return std::nullopt;
  return name;
}

/// The heading's name: --name, or else the designation as typed, which must fit the heading.
PurlinName checked_name(const TableInputOptions& options) {
  // --name takes precedence over the designation, so a long one can still be used with a shorter
  // heading.
  if (options.name) {
    std::optional<PurlinName> name = heading_name(*options.name);
    if (!name) throw bad_value("--name", takes_name, *options.name);
    return *name;
  }
  const std::string designation = options.section.value_or("");
  std::optional<PurlinName> name = heading_name(designation);
  if (!name)
    throw UsageError{"option --section: the designation '" + designation +
                     "' does not fit the heading's 30 columns; give the heading's name with --name"};
  return *name;
}

}  // namespace

// CLI11 writes through these references while parsing, so `options` must live until then.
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
  command.add_option("--spacing", options.spacing, "purlin spacing along the roof in m (default 1)")
      ->type_name("S");
  command.add_option("--units", options.units, "kgf (default: kg/m2, kg/cm2) or si (N/m2, N/mm2)")
      ->type_name("UNITS");
}

TableRequest checked_table_request(const TableInputOptions& options) {
  TableRequest table;
  table.input.units = checked_units(options.units);
  // Needs the units set on the line before.
  table.input.allowable_stress = checked_stress(options.stress, table.input.units);
  table.input.slope = checked_number("--slope", takes_slope, options.slope, true);
  table.input.spacing = checked_spacing(options.spacing);
  if (options.section) {
    // The section's Ix and Zx as the handbook prints them, unless given as well.
    const TableInput handbook = table_input_of(properties_of(checked_section(*options.section)), {});
    // A typed Ix replaces the section's while Zx may still come from the section, and the other
    // way round.
    table.input.ix = options.ix ? checked_number("--ix", takes_ix, options.ix, false) : handbook.ix;
    table.input.zx = options.zx ? checked_number("--zx", takes_zx, options.zx, false) : handbook.zx;
  } else {
    table.input.ix = checked_number("--ix", takes_ix, options.ix, false);
    table.input.zx = checked_number("--zx", takes_zx, options.zx, false);
  }
  table.name = checked_name(options);
  return table;
}

// Gives 0 when no section was typed, meaning that the mass is unknown.
double section_mass_of(const TableInputOptions& options) {
  return options.section ? properties_of(checked_section(*options.section)).mass_kg_m : 0;
}

}  // namespace purlin
