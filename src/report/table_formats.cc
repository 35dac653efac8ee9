#include "report/table_formats.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <string_view>

#include "calc/load_columns.h"
#include "calc/load_units.h"
#include "codepage/cp932.h"
#include "record/collected_output.h"
#include "record/field_format.h"
#include "record/json_number.h"
#include "record/text_unit.h"
#include "report/report_writer.h"

namespace purlin {
namespace {

/// The span as the report shows it: "1.00".
std::string span_text(float span_m) { return real_text(span_m, 6, 2); }

/// A CSV field (RFC 4180): quoted, with its quotes doubled, when it holds a comma, a quote or a
/// line end.
std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

/// A CSV text cell: a text that begins as a formula would (=, +, -, @, a tab or a carriage
/// return) gets a leading apostrophe, so that a spreadsheet shows it as the text it is rather
/// than run it; then a field as csv_field() makes it. Examples: "=cmd|1" -> "'=cmd|1",
/// "C-100" -> "C-100".
std::string csv_text(const std::string& text) {
  const bool formula_like = !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
  return csv_field(formula_like ? "'" + text : text);
}

/// The CSV's lines of inputs: a name, a value and a unit a line, under their own header, then
/// an empty line before the table's header. A spreadsheet shows them as a block above the
/// table; a reader of the rows starts at the line that begins with "span_m".
std::string csv_inputs(const TableRequest& table) {
  const TableInput& in = table.input;
  const std::pair<std::string, std::pair<std::string, std::string_view>> lines[] = {
      {"name", {utf8_name_of(table), ""}},
      {"stress", {stress_text(in.allowable_stress, in.units), stress_unit_text(in.units)}},
      {"slope", {shortest_text(in.slope), "rise in 100"}},
      {"ix", {shortest_text(in.ix), "cm4"}},
      {"zx", {shortest_text(in.zx), "cm3"}},
      {"spacing", {shortest_text(in.spacing), "m"}},
      {"loads", {"per m2 of roof", load_unit_text(in.units)}},
      {"not checked", {std::string(strong_axis_only), ""}},
  };
  std::string csv = "input,value,unit\r\n";
  for (const auto& [input, value] : lines)
    // Every value is a text cell, or a number 0 or more, which never begins as a formula does.
    csv += input + "," + csv_text(value.first) + "," + std::string(value.second) + "\r\n";
  return csv + "\r\n";
}

/// The long-term allowable stress as the units show it, as a JSON number: 1600, or 156.9.
nlohmann::ordered_json stress_in_json(const TableInput& in) {
  const double stress = stress_in_units(in.allowable_stress, in.units);
  if (in.units == LoadUnits::si) return stress;
  return static_cast<int>(stress);  // kg/cm2 are whole: 1600, not 1600.0
}

}  // namespace

std::string table_report(const TableRequest& table) {
  CollectedOutput job;
  TextUnit unit(&job, "PRN");
  write_load_table(unit, table);
  unit.finish_line();  // as the printer unit is closed
  return job.take();
}

std::string table_csv(const TableRequest& table) {
  std::string csv = csv_inputs(table) + "span_m";
  for (const LoadColumn& column : load_columns) csv.append(",").append(column.name);
  csv += "\r\n";
  for (const LoadTableRow& row : rows_of_table(table)) {
    csv += span_text(row.span_m);
    for (std::int64_t load : loads_of(row)) csv.append(",").append(std::to_string(load));
    csv += "\r\n";
  }
  return csv;
}

std::string table_json(const TableRequest& table) {
  const TableInput& in = table.input;
  nlohmann::ordered_json document;
  document["inputs"] = {{"name", utf8_name_of(table)},
                        {"stress", stress_in_json(in)},
                        {"slope", as_json_number(in.slope)},
                        {"ix", as_json_number(in.ix)},
                        {"zx", as_json_number(in.zx)},
                        {"spacing", as_json_number(in.spacing)},
                        {"units", in.units == LoadUnits::si ? "si" : "kgf"}};
  document["units"] = {{"load", load_unit_text(in.units)},
                       {"stress", stress_unit_text(in.units)},
                       {"span", "m"}};
  document["not_checked"] = strong_axis_only;
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const LoadTableRow& row : rows_of_table(table)) {
    nlohmann::ordered_json line;
    line["span_m"] = std::strtod(span_text(row.span_m).c_str(), nullptr);
    for (const LoadColumn& column : load_columns) line[std::string(column.name)] = row.*column.load;
    rows.push_back(std::move(line));
  }
  document["rows"] = std::move(rows);
  return document.dump(2) + "\n";
}

}  // namespace purlin
