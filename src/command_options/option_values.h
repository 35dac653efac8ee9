#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/load_calculation.h"
#include "calc/load_units.h"
#include "command_options/command_options.h"
#include "record/records_as_text.h"
#include "runtime/outcome.h"
#include "sections/lip_channel.h"

/// The values of the command line's options: the words of what each takes, and their reading
/// and checking, as the dialog reads and checks the same text typed as an answer.
namespace purlin {

/// A usage error: the one line that says what is wrong, before the pointer to the help.
struct UsageError {
  std::string line;
};

/// What options take, in the words their usage errors say it in; each command's options are
/// declared with these (see command_options.h).
inline constexpr std::string_view takes_stress = "1600 or 1400 (the long-term allowable stress, kg/cm2)";
inline constexpr auto takes_stress_si_text = ConstantText<96>{}
    .append(si_stress_choices.view())
    .append(" (the long-term allowable stress, N/mm2), or 1600 or 1400 (kg/cm2)");
inline constexpr std::string_view takes_stress_si = takes_stress_si_text.view();
inline constexpr std::string_view takes_slope = "a number 0 or more (the roof slope: 25 is a rise of 2.5 in 10)";
inline constexpr std::string_view takes_load = "a number above 0 (the roof load, kg/m2)";
inline constexpr std::string_view takes_load_si = "a number above 0 (the roof load, N/m2)";
inline constexpr std::string_view takes_spacing = "a number above 0 (the purlin spacing along the roof, m)";
inline constexpr std::string_view takes_units = "kgf or si";
inline constexpr std::string_view takes_section = "a lip channel C-HxAxCxt (mm), such as C-100x50x20x2.3";

/// Options that several commands declare alike.
extern const OptionSpec spacing_option, units_option, span_option, no_self_weight_option, paper_option,
    encoding_option;

/// A usage error naming `option`, what it takes (under `units`), and what was given instead.
UsageError bad_value(const OptionSpec& option, const std::string& given, LoadUnits units = LoadUnits::kgf);

/// The usage error of a required option that was not given.
UsageError missing(const OptionSpec& option);

/// A required option and whether it was given.
struct Required {
  const OptionSpec& option;
  bool given;
};

/// Every required option that was not given, named in one usage error with what each takes.
void check_required(const std::vector<Required>& options);

/// A number read exactly as the dialog reads the same text typed as an answer; nothing when the
/// dialog's reader would cut it short (more than ten columns, a comma) or turn it down.
std::optional<float> dialog_number(const std::string& text);

/// The number of a required option, 0 or more, or above 0 unless `zero_allowed`; a usage error
/// when it is missing or not such a number.
float checked_number(const OptionSpec& option, const std::optional<std::string>& text, bool zero_allowed,
                     LoadUnits units = LoadUnits::kgf);

/// The same number, accepted as checked_number() accepts it, read as a double: what the check
/// computes in double starts from the value typed, 2.3 and not the single nearest it.
double checked_double(const OptionSpec& option, const std::optional<std::string>& text, bool zero_allowed,
                      LoadUnits units = LoadUnits::kgf);

/// A number of any sign, as the dialog reads it, as a double.
double checked_signed_double(const OptionSpec& option, const std::string& text, LoadUnits units);

/// One of `choices` (as typed), or a usage error.
std::string checked_choice(const OptionSpec& option, const std::string& text,
                           std::initializer_list<std::string_view> choices);

/// The units of loads and stresses: kgf (kg/m2, kg/cm2) or si (N/m2, N/mm2).
LoadUnits checked_units(const OptionSpec& option, const std::string& units);

/// The long-term allowable stress in kg/cm2, 1600 or 1400; under SI units also given as 156.9
/// or 137.3 N/mm2.
float checked_stress(const OptionSpec& option, const std::string& stress, LoadUnits units);

/// The advice for a designation that cannot be written as typed: "write x in place of each
/// multiplication sign" when it holds a × (in UTF-8 or Shift-JIS), else nothing.
std::string designation_advice(const std::string& designation);

/// A lip channel by its designation.
LipChannel checked_section(const OptionSpec& option, const std::string& designation);

/// The character set of a command's text, and whether it was chosen by a locale that is neither
/// UTF-8 nor Shift-JIS (so that Japanese written to a terminal there is said to be Shift-JIS).
struct TextCharset {
  TextEncoding encoding = TextEncoding::shift_jis;
  bool from_other_locale = false;
};

/// --encoding (utf-8 or shift-jis) when given, else the locale's: UTF-8 at a UTF-8 locale,
/// Shift-JIS at any other.
TextCharset checked_encoding(const std::optional<std::string>& typed);

/// The span of --span with the row of the tables it is read at.
struct CheckedSpan {
  float span_m = 0;
  int row_number = 1;
};

/// --span, from 1 to 12 m; a usage error when it is missing or outside, which for a span above
/// 100 also says the span is in metres.
CheckedSpan checked_span(const std::optional<std::string>& text);

/// A command's document as its usage errors speak of it: its --format, the format that is the
/// document itself ("report"), what --print sends ("table's records"), and what a .pdf file
/// holds ("typeset report").
struct Document {
  const OptionSpec& format_option;
  std::string_view own_format, printed, typeset;
  std::string_view text_format = {};  // the document as text to read ("text"), when it has one
};

/// The rules of a document's output: --paper is a4 or letter, and only for a .pdf file; --print
/// with another format needs -o; a .pdf file holds only the document's own format or its text;
/// --encoding is for the text alone.
void check_document_output(const Document& document, const std::string& format, const std::string& file,
                           const std::string& paper, bool print, bool encoding_given = false);

/// True when the file name `path` ends in `ending` (".pdf"), in either case: "T.PDF" is a PDF.
bool has_ending(const std::string& path, std::string_view ending);

/// The usage error of an option given where it would have no effect.
UsageError without_effect(const OptionSpec& option, std::string_view why);

}  // namespace purlin
