/*
 * Turns the text typed for command-line options into checked values, or into usage errors of one
 * line. The checks throw UsageError, while the small builders such as bad_value() and missing()
 * only return one for their caller to throw. Numbers pass through dialog_number(), so an option
 * accepts the same text as an answer typed in the dialog, and each check then adds its own range
 * or list of choices. The last part judges whether a command's output options make sense together,
 * once their values are known.
 */
#include "command_options/option_values.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "calc/load_units.h"
#include "console/utf8_terminal.h"
#include "record/field_format.h"
#include "record/field_read.h"
#include "runtime/printable.h"

namespace purlin {

// None of these shared options sets takes_si, so their usage errors read the same under either
// unit system.
const OptionSpec spacing_option{"--spacing", "S", "purlin spacing along the roof in m (default 1)", takes_spacing};
const OptionSpec units_option{"--units", "UNITS", "kgf (default: kg/m2, kg/cm2) or si (N/m2, N/mm2)", takes_units};
const OptionSpec span_option{"--span", "M", "the span in m, 1 to 12; required", "a number from 1 to 12 (the span, m)"};
const OptionSpec no_self_weight_option{"--no-self-weight", "", "the load already holds the purlin's weight", ""};
const OptionSpec encoding_option{"--encoding", "CHARSET", "the text's: utf-8 or shift-jis (default: the locale's)",
                                 "utf-8 or shift-jis (the character set of the text)"};
const OptionSpec paper_option{"--paper", "PAPER", "a4 or letter for a PDF (default: the system's)", "a4 or letter"};

namespace {

// An option without SI wording falls back to its ordinary wording, so takes_si is needed only
// where the two differ.
std::string_view takes_under(const OptionSpec& option, LoadUnits units) {
  return units == LoadUnits::si && !option.takes_si.empty() ? option.takes_si : option.takes;
}

}  // namespace

UsageError bad_value(const OptionSpec& option, const std::string& given, LoadUnits units) {
  return {"option " + std::string(option.name()) + " takes " + std::string(takes_under(option, units)) +
          ", not '" + printable(given) + "'"};
}

UsageError missing(const OptionSpec& option) {
  return {"option " + std::string(option.name()) + " is required: " + std::string(option.takes)};
}

// Gathers the absent options before throwing, so one run reports them together. A single absent
// option gets the shorter wording of missing().
void check_required(const std::vector<Required>& options) {
  std::vector<const OptionSpec*> absent;
  for (const Required& required : options)
    if (!required.given) absent.push_back(&required.option);
  if (absent.empty()) return;
  if (absent.size() == 1) throw missing(*absent.front());
  std::string names, takes;
  // With --slope, --load and --span absent, the separators come out as nothing, ", " and " and ",
  // giving "--slope, --load and --span"; what they take is joined by "; " in the same order.
  for (std::size_t i = 0; i < absent.size(); ++i) {
    const std::string name(absent[i]->name());
    names += (i == 0 ? "" : i + 1 == absent.size() ? " and " : ", ") + name;
    takes += (i == 0 ? "" : "; ") + name + " " + std::string(absent[i]->takes);
  }
  throw UsageError{"options " + names + " are required: " + takes};
}

std::optional<float> dialog_number(const std::string& text) {
  // An empty answer is 0 to the dialog, and so it is here.
  if (text.size() > real_field_width || text.find(',') != std::string::npos) return std::nullopt;
  FieldResult<float> field = read_real_field(text);
  if (!field.ok()) return std::nullopt;
  return field.value;
}

// The value stays optional until it is tested, so unreadable text and a number out of range end in
// the same error, which quotes the text as typed.
float checked_number(const OptionSpec& option, const std::optional<std::string>& text, bool zero_allowed,
                     LoadUnits units) {
  if (!text) throw missing(option);
  std::optional<float> value = dialog_number(*text);
  if (!value || *value < 0 || (*value == 0 && !zero_allowed)) throw bad_value(option, *text, units);
  return *value;
}

namespace {

/// The text as the dialog's reader reads it, rounded once, to double.
double dialog_double(const std::string& text) { return read_double_field(text).value; }

}  // namespace

double checked_double(const OptionSpec& option, const std::optional<std::string>& text, bool zero_allowed,
                      LoadUnits units) {
  // Called for its throw alone: once it returns, the text is known to be present and readable,
  // which the dereference and the unchecked .value below rely on.
  checked_number(option, text, zero_allowed, units);
  return dialog_double(*text);
}

double checked_signed_double(const OptionSpec& option, const std::string& text, LoadUnits units) {
  if (!dialog_number(text)) throw bad_value(option, text, units);
  return dialog_double(text);
}

// The comparison is exact and case-sensitive: "si" is accepted where "SI" is turned down.
std::string checked_choice(const OptionSpec& option, const std::string& text,
                           std::initializer_list<std::string_view> choices) {
  if (std::find(choices.begin(), choices.end(), text) == choices.end()) throw bad_value(option, text);
  return text;
}

LoadUnits checked_units(const OptionSpec& option, const std::string& units) {
  return checked_choice(option, units, {"kgf", "si"}) == "si" ? LoadUnits::si : LoadUnits::kgf;
}

// The result is in kg/cm2 whatever was typed: under SI units 156.9 gives 1600, and 1600 itself is
// still accepted.
float checked_stress(const OptionSpec& option, const std::string& stress, LoadUnits units) {
  std::optional<float> value = dialog_number(stress);
  for (const float kg_cm2 : {1600.0f, 1400.0f}) {
    // The converted stress is narrowed to float because the typed number was read as one; exact
    // equality would fail between a float and an unrounded double. An empty optional equals
    // neither number, so unreadable text falls through to the throw.
    const bool as_si = units == LoadUnits::si && value == static_cast<float>(stress_in_units(kg_cm2, units));
    if (value == kg_cm2 || as_si) return kg_cm2;
  }
  throw bad_value(option, stress, units);
}

std::string designation_advice(const std::string& designation) {
  const bool has_times = designation.find("\xc3\x97") != std::string::npos || designation.find("\x81\x7e") != std::string::npos;
  return has_times ? "write x in place of each multiplication sign" : "";
}

LipChannel checked_section(const OptionSpec& option, const std::string& designation) {
  Outcome<LipChannel> section = parse_designation(designation);
  if (!section)
    throw UsageError{"option " + std::string(option.name()) + " takes " + std::string(option.takes) + ": " +
                     section.reason()};
  return *section;
}

TextCharset checked_encoding(const std::optional<std::string>& typed) {
  if (typed) return {checked_choice(encoding_option, *typed, {"utf-8", "shift-jis"}) == "utf-8"
                         ? TextEncoding::utf8 : TextEncoding::shift_jis, false};
  switch (locale_charset()) {
    case LocaleCharset::utf8: return {TextEncoding::utf8, false};
    case LocaleCharset::shift_jis: return {TextEncoding::shift_jis, false};
    case LocaleCharset::other: break;
  }
  // Only this path sets the flag: neither a typed --encoding nor a recognised locale does.
  return {TextEncoding::shift_jis, true};
}

CheckedSpan checked_span(const std::optional<std::string>& text) {
  if (!text) throw missing(span_option);
  std::optional<float> value = dialog_number(*text);
  // The row lookup also serves as the range check: a span without a row is refused just as
  // unreadable text is.
  std::optional<int> row = value ? row_number_for_span(*value) : std::nullopt;
  if (!row) {
    UsageError error = bad_value(span_option, *text);
    // A span of 450 was probably meant in centimetres, so its error gains the reminder; 13 gets
    // the plain error.
    if (value && *value > 100) error.line += "; the span is in metres";
    throw error;
  }
  return {*value, *row};
}

void check_document_output(const Document& document, const std::string& format, const std::string& file,
                           const std::string& paper, bool print, bool encoding_given) {
  // The value is checked before its use, so an unknown paper size is reported as such even when no
  // PDF is asked for.
  if (!paper.empty()) checked_choice(paper_option, paper, {"a4", "letter"});
  const bool pdf = has_ending(file, ".pdf");
  if (!paper.empty() && !pdf) throw without_effect(paper_option, "it is the sheet of a PDF file (-o FILE.pdf)");
  // The emptiness test keeps a document that has no text form from matching an empty format.
  const bool text = !document.text_format.empty() && format == document.text_format;
  const bool own_format = format == document.own_format || text;
  // Printing sends the document itself, so another format needs a file to go to; with -o both
  // outputs are made.
  if (print && file.empty() && !own_format)
    throw without_effect(document.format_option, "--print sends the " + std::string(document.printed) +
                                                     ", and without -o nothing else is written");
  if (pdf && !own_format)
    throw UsageError{"option -o: a .pdf file is the " + std::string(document.typeset) + "; --format " + format +
                     " cannot go into it"};
  // The character set matters only when text is written as text: not in a PDF, and not when
  // --print is the sole output. The reason given follows the same order, PDF first, then printing,
  // then a format that is not text.
  if (encoding_given && (!text || pdf || (print && file.empty())))
    throw without_effect(encoding_option, pdf ? "a .pdf file is typeset" : text ? "--print sends the " + std::string(document.printed) : "it is the character set of --format " +
                                                                               std::string(document.text_format));
}

// Only the path's letters are lowered, so `ending` must be given in lower case.
bool has_ending(const std::string& path, std::string_view ending) {
  if (path.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(path[path.size() - ending.size() + i])) != ending[i]) return false;
  return true;
}

UsageError without_effect(const OptionSpec& option, std::string_view why) {
  return {"option " + std::string(option.name()) + " would have no effect: " + std::string(why)};
}

}  // namespace purlin
