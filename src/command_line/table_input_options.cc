/*
 * Declares the options that describe one load table and turns their typed text into a
 * TableRequest. declare_table_input binds the options to TableInputOptions; after parsing,
 * checked_table_request first asks table_input_required what is missing, then reads the units, the
 * numbers or the section, the last row and the heading's name. The first fault is thrown as a
 * UsageError, so a request is returned only when all of it has been read. section_mass_of reads
 * the section's text by itself and needs no earlier call.
 */
#include "command_line/table_input_options.h"

#include <string_view>

#include "command_options/option_values.h"
#include "codepage/cp932.h"
#include "console/utf8_terminal.h"
#include "runtime/printable.h"
#include "sections/selection.h"

namespace purlin {

// Short enough for 80 columns; a usage error says in full what each option takes.
const OptionSpec stress_option{"--stress", "KG", "1600 (default) or 1400 kg/cm2, long-term",
                               takes_stress, takes_stress_si};
const OptionSpec slope_option{"--slope", "N", "roof slope, 0 or more (25: 2.5 in 10); required",
                              takes_slope};
// The parser is not told that this is required; table_input_required decides it, since --section
// can stand in.
const OptionSpec ix_option{"--ix", "CM4", "Ix in cm4, above 0; required without --section",
                           "a number above 0 (the second moment of area, cm4)"};
const OptionSpec zx_option{"--zx", "CM3", "Zx in cm3, above 0; required without --section",
                           "a number above 0 (the section modulus, cm3)"};
const OptionSpec section_option{"--section", "C-HxAxCxt",
                                "a lip channel, C-100x50x20x2.3: its Ix and Zx", takes_section};
// The header does not declare this one extern, unlike the six others here, so as a const it is
// visible in this file only.
const OptionSpec to_option{"--to", "M", "every row to this span in m (1 to 12), past the stop rule",
                           "a number from 1 to 12 (the last span of the table, m)"};
const OptionSpec name_option{"--name", "TEXT", "the heading's section name, at most 30 columns",
                             "a text of at most 30 columns, without control characters, that Shift-JIS can hold"};

namespace {

/// The heading's name and its UTF-8: --name, or else the designation as typed, which must fit
/// the heading.
HeadingName checked_name(const TableInputOptions& options) {
  // --name wins even when --section is typed too, which is the way out for a designation that does
  // not fit the heading.
  if (options.name) {
    const bool utf8 = locale_is_utf8();
    Outcome<HeadingName> name = heading_name(*options.name, utf8);
    // This longer message is for one case: a locale that is not UTF-8 and bytes that are not
    // Shift-JIS either, where the cause is the terminal's setting. Other refusals get the option's
    // usual error below.
    if (!name && !utf8 && !is_shift_jis(*options.name))
      throw UsageError{"option --name: the locale's character set is " + printable(locale_charset_name()) +
                       ", not UTF-8, so the name is read as Shift-JIS, and '" + printable(*options.name) +
                       "' is not Shift-JIS; type it at a UTF-8 locale (LANG=C.UTF-8)"};
    if (!name) throw bad_value(name_option, *options.name);
    return *name;
  }
  const std::string designation = options.section.value_or("");
  Outcome<HeadingName> name = heading_name(designation, locale_is_utf8());
  if (!name) {
    // The advice may be empty; when there is some, it comes before the suggestion to use --name.
    const std::string advice = designation_advice(designation);
    throw UsageError{"option --section: the designation '" + printable(designation) + "' " +
                     name.reason() + "; " + (advice.empty() ? "" : advice + ", or ") + "give the heading's name with --name"};
  }
  return *name;
}

/// The row of --to: the row of its span, or the next longer one for a span between rows.
int checked_last_row(const std::string& text) {
  // Text that is no number and a span that has no row are refused alike.
  std::optional<float> value = dialog_number(text);
  std::optional<int> row = value ? row_number_for_span(*value) : std::nullopt;
  if (!row) throw bad_value(to_option, text);
  return *row;
}

}  // namespace

// `typed` must outlive the parsing, which writes through the references bound here.
void declare_table_input(CommandOptions& options, TableInputOptions& typed) {
  options.value(stress_option, typed.stress);
  options.value(slope_option, typed.slope);
  options.value(ix_option, typed.ix);
  options.value(zx_option, typed.zx);
  options.value(section_option, typed.section);
  options.value(name_option, typed.name);
  options.value(to_option, typed.to);
  options.value(spacing_option, typed.spacing);
  options.value(units_option, typed.units);
}

std::vector<Required> table_input_required(const TableInputOptions& options) {
  // A section satisfies both Ix and Zx, so --slope with --section is enough; without it, --ix
  // alone still leaves --zx missing.
  const bool by_section = options.section.has_value();
  return {{slope_option, options.slope.has_value()},
          {ix_option, by_section || options.ix.has_value()},
          {zx_option, by_section || options.zx.has_value()}};
}

TableRequest checked_table_request(const TableInputOptions& options) {
  // Runs before any value is read, so a missing option is reported ahead of a badly typed one.
  check_required(table_input_required(options));
  TableRequest table;
  TableInput& in = table.input;
  // The units must be read before the stress, whose check takes them.
  in.units = checked_units(units_option, options.units);
  in.allowable_stress = checked_stress(stress_option, options.stress, in.units);
  // The last argument says whether 0 is accepted: a flat roof is, a spacing of 0 is not.
  in.slope = checked_number(slope_option, options.slope, true);
  in.spacing = checked_number(spacing_option, options.spacing, false);
  if (options.section) {
    // The section's Ix and Zx as the handbook prints them, unless given as well.
    const TableInput handbook = table_input_of(properties_of(checked_section(section_option, *options.section)), {});
    // Ix and Zx are replaced separately: --section with --ix 100 uses 100 for Ix and keeps the
    // section's Zx.
    in.ix = options.ix ? checked_number(ix_option, options.ix, false) : handbook.ix;
    in.zx = options.zx ? checked_number(zx_option, options.zx, false) : handbook.zx;
  } else {
    in.ix = checked_number(ix_option, options.ix, false);
    in.zx = checked_number(zx_option, options.zx, false);
  }
  // Without --to the row is left untouched, and the table ends by its stop rule.
  if (options.to) table.through_row = checked_last_row(*options.to);
  // JSON, CSV and the chart carry the name's UTF-8, converted once from what was typed.
  const HeadingName name = checked_name(options);
  // Both forms come from the same HeadingName, so the printed heading and the UTF-8 outputs cannot
  // name different things.
  table.name = name.name;
  table.utf8_name = name.utf8;
  return table;
}

// 0 stands for a mass not known, not for a weightless purlin; callers must tell the two apart.
double section_mass_of(const TableInputOptions& options) {
  return options.section ? properties_of(checked_section(section_option, *options.section)).mass_kg_m : 0;
}

}  // namespace purlin
