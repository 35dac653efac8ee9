#include "command_line/option_values.h"

#include "record/field_read.h"

namespace purlin {

UsageError bad_value(std::string_view option, std::string_view takes, const std::string& given) {
  return {"option " + std::string(option) + " takes " + std::string(takes) + ", not '" + given + "'"};
}

std::optional<float> dialog_number(const std::string& text) {
  if (text.empty() || text.size() > real_field_width || text.find(',') != std::string::npos)
    return std::nullopt;
  FieldResult<float> field = read_real_field(text);
  if (!field.ok()) return std::nullopt;
  return field.value;
}

float checked_number(std::string_view option, std::string_view takes,
                     const std::optional<std::string>& text, bool zero_allowed) {
  if (!text) throw UsageError{"option " + std::string(option) + " is required: " + std::string(takes)};
  std::optional<float> value = dialog_number(*text);
  if (!value || *value < 0 || (*value == 0 && !zero_allowed)) throw bad_value(option, takes, *text);
  return *value;
}

float checked_stress(const std::string& stress) {
  if (stress != "1600" && stress != "1400") throw bad_value("--stress", takes_stress, stress);
  return stress == "1600" ? 1600.0f : 1400.0f;
}

LipChannel checked_section(const std::string& designation) {
  Outcome<LipChannel> section = parse_designation(designation);
  if (!section) throw UsageError{"option --section takes " + std::string(takes_section) + ": " + section.reason()};
  return *section;
}

std::string_view what_it_takes(std::string_view option) {
  if (option == "--stress") return takes_stress;
  if (option == "--slope") return takes_slope;
  if (option == "--ix") return takes_ix;
  if (option == "--zx") return takes_zx;
  if (option == "--name") return takes_name;
  if (option == "--format") return takes_format;
  if (option == "--paper") return takes_paper;
  if (option == "--section") return takes_section;
  if (option == "--load") return takes_load;
  if (option == "--span") return takes_span;
  if (option == "--limit") return takes_limit;
  return "a file to write";
}

}  // namespace purlin
