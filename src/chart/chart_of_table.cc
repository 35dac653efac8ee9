#include "chart/chart_of_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "calc/load_columns.h"
#include "calc/load_units.h"
#include "codepage/cp932.h"
#include "record/field_format.h"
#include "report/report_writer.h"

namespace purlin {
namespace {

/// The columns of the key's text at its type size: 32 half-width characters.
constexpr std::size_t key_columns = 32;

/// The columns UTF-8 text takes in the chart's monospace type: one for an ASCII character, two
/// for any other (the key's are all full-width). Example: "150 + 自重 4.06" -> 15.
std::size_t columns_of(std::string_view utf8) {
  std::size_t columns = 0;
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) columns += 1;
    else if (byte >= 0xC0) columns += 2;
  }
  return columns;
}

/// A unit with its power as engineers write it, in the chart's UTF-8: "kg/m" and 2 -> "kg/m²".
std::string powered(const char* unit, int power) {
  return unit + std::string(reinterpret_cast<const char*>(power == 2 ? u8"²" : power == 3 ? u8"³" : u8"⁴"));
}

/// A load's unit on the chart: "kg/m²" or "N/m²".
std::string load_unit(LoadUnits units) { return powered(units == LoadUnits::si ? "N/m" : "kg/m", 2); }

/// The report's words of the allowable stress with its unit written as engineers write it.
std::string stress_words(const TableInput& in) {
  std::string words = utf8_of_cp932(allowable_stress_text(in.allowable_stress, in.units).substr(4));
  for (const auto& [report, chart] : {std::pair{"Kg/cm2", powered("kg/cm", 2)}, std::pair{"N/mm2", powered("N/mm", 2)}})
    if (std::size_t at = words.find(report); at != std::string::npos) words.replace(at, std::string(report).size(), chart);
  return words;
}

/// A real as the report's heading shows it, without its leading blanks.
std::string heading_number(float value, std::size_t decimals) { return real_text(value, 7, decimals); }

/// The inputs in the words of the report's heading, with the spacing and the loads' unit.
std::vector<std::string> subtitles_of(const TableInput& in) {
  return {utf8_of_cp932("屋根こう配：") + heading_number(in.slope, 3) + utf8_of_cp932(" (ﾊﾟｰｾﾝﾄ)　　断面２次モーメント（Ｘ軸）") +
              heading_number(in.ix, 2) + " (" + powered("cm", 4) + utf8_of_cp932(")　　断面係数（Ｘ軸）") +
              heading_number(in.zx, 2) + " (" + powered("cm", 3) + ")",
          stress_words(in) + utf8_of_cp932("　　もやの間隔：") + heading_number(in.spacing, 3) +
              utf8_of_cp932(" (m)　　荷重は屋根面 1 ") + powered("m", 2) + utf8_of_cp932(" あたり")};
}

/// The rows a chart draws: the rows asked for through a span (--to), the printed table, or for a
/// load the rows until the first at which every column has fallen below it, 12.00 m at the
/// longest.
std::vector<LoadTableRow> rows_of(const TableRequest& table, const std::optional<ChartLoad>& load) {
  const TableInput& input = table.input;
  if (table.through_row != 0 || !load) return rows_of_table(table);
  std::vector<LoadTableRow> rows = compute_rows(input, max_table_rows);
  auto below = [&](const LoadTableRow& row) {
    const std::array<std::int64_t, loads_per_row> loads = loads_of(row);
    return std::all_of(loads.begin(), loads.end(),
                       [&](std::int64_t value) { return static_cast<double>(value) < load->needed(); });
  };
  auto first_below = std::find_if(rows.begin(), rows.end(), below);
  if (first_below != rows.end()) rows.erase(first_below + 1, rows.end());
  return rows;
}

/// The table's nine columns, each a curve.
std::vector<ChartCurve> curves_of(const std::vector<LoadTableRow>& rows) {
  std::vector<ChartCurve> curves;
  for (const LoadColumn& column : load_columns) {
    ChartCurve curve{utf8_of_cp932(column.label), column.limit == 0, {}, {}};
    for (const LoadTableRow& row : rows) {
      curve.spans.push_back(row.span_m);
      curve.loads.push_back(static_cast<double>(row.*column.load));
    }
    curves.push_back(std::move(curve));
  }
  return curves;
}

/// The key's heading: the load, its own weight, and what they add up to.
std::vector<std::string> longest_span_heading(const ChartLoad& load, LoadUnits units) {
  const std::string unit = load_unit(units);
  const std::string w = shortest_text(load.load);
  // Each line within the key's 32 columns: the parts of a long sum, or a long load and what it
  // says of the own weight, each begin a line of their own when they would not fit.
  std::vector<std::string> parts;
  std::string joint = " ";
  switch (load.own) {
    case ChartLoad::OwnWeight::counted:
      parts = {w, utf8_of_cp932("+ 自重 ") + decimal_text(load.own_weight, 2),
               "= " + decimal_text(load.needed(), 2) + " " + unit};
      break;
    case ChartLoad::OwnWeight::in_the_load: parts = {w + " " + unit, utf8_of_cp932("（自重を含む）")}; break;
    case ChartLoad::OwnWeight::no_mass: parts = {w + " " + unit, utf8_of_cp932("（自重は数えず）")}; break;
  }
  if (load.own != ChartLoad::OwnWeight::counted) joint.clear();
  std::vector<std::string> lines{parts[0]};
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (columns_of(lines.back() + joint + parts[i]) <= key_columns)
      lines.back() += joint + parts[i];
    else
      lines.push_back(parts[i]);
  }
  lines.push_back(utf8_of_cp932("を支える最大スパン"));
  return lines;
}

/// What the chart does not check, in lines that fit under the key.
std::vector<std::string> notes_of() {
  std::vector<std::string> notes;
  for (std::string_view line : strong_axis_only_japanese_lines) notes.push_back(utf8_of_cp932(line));
  return notes;
}

}  // namespace

ChartPlan chart_plan_of(const TableRequest& table, const std::optional<ChartLoad>& load) {
  ChartPlan plan;
  const LoadUnits units = table.input.units;
  plan.title = utf8_of_cp932("もや（母屋）の最大荷重（単純ばり・等分布荷重）：") + utf8_name_of(table);
  plan.subtitles = subtitles_of(table.input);
  plan.span_axis = utf8_of_cp932("スパン (m)");
  plan.load_axis = utf8_of_cp932("最大荷重 (") + load_unit(units) + ")";
  plan.curves = curves_of(rows_of(table, load));
  plan.notes = notes_of();
  if (load) {
    plan.load_line = load->needed();
    plan.longest_span_heading = longest_span_heading(*load, units);
    plan.beyond_table = utf8_of_cp932("以上");
  }
  return plan;
}

double largest_load(const ChartPlan& plan) {
  double largest = 0;
  for (const ChartCurve& curve : plan.curves)
    for (double load : curve.loads) largest = std::max(largest, load);
  return largest;
}

}  // namespace purlin
