#include "command_line/chart_command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "codepage/cp932.h"
#include "command_line/file_output.h"
#include "command_line/option_values.h"
#include "module_door/module_door.h"
#include "record/field_format.h"
#include "report/report_writer.h"

namespace purlin {
namespace {

/// A real as the report's heading shows it, without its leading blanks.
std::string heading_number(float value, std::size_t decimals) { return real_text(value, 7, decimals); }

/// The inputs in the words of the report's heading, with the spacing and the loads' unit.
std::vector<std::string> subtitles_of(const TableInput& in) {
  return {utf8_of_cp932("屋根こう配：") + heading_number(in.slope, 3) + utf8_of_cp932(" (ﾊﾟｰｾﾝﾄ)　　断面２次モ－メント（Ｘ軸）") +
              heading_number(in.ix, 2) + utf8_of_cp932(" (cm4)　　断面係数（Ｘ軸）") + heading_number(in.zx, 2) +
              utf8_of_cp932(" (cm3)"),
          utf8_of_cp932(allowable_stress_text(in.allowable_stress, in.units).substr(4)) +
              utf8_of_cp932("　　もやの間隔：") + heading_number(in.spacing, 3) +
              utf8_of_cp932(" (m)　　荷重は屋根面 1 m2 あたり")};
}

constexpr std::array<std::string_view, loads_per_row> column_labels{
    "L/180", "L/200", "L/300", "L/360", "L/400", "L/450", "L/600", "長期", "短期"};

/// The rows a chart draws: the printed table, or for a load the rows until the first at which
/// every column has fallen below it, 12.00 m at the longest.
std::vector<LoadTableRow> rows_of(const TableInput& input, const std::optional<ChartLoad>& load) {
  if (!load) return compute_table(input);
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
  for (std::size_t i = 0; i < column_labels.size(); ++i)
    curves.push_back({utf8_of_cp932(column_labels[i]), i >= loads_per_row - 2, {}, {}});  // the stress loads last
  for (const LoadTableRow& row : rows) {
    const std::array<std::int64_t, loads_per_row> loads = loads_of(row);
    for (std::size_t i = 0; i < loads.size(); ++i) {
      curves[i].spans.push_back(row.span_m);
      curves[i].loads.push_back(static_cast<double>(loads[i]));
    }
  }
  return curves;
}

std::string hundredths(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

/// The key's heading: the load, its own weight, and what they add up to.
std::vector<std::string> longest_span_heading(const ChartLoad& load, LoadUnits units) {
  const std::string unit(units == LoadUnits::si ? "N/m2" : "Kg/m2");
  const std::string w = number_as_used(load.load);
  std::string first;
  switch (load.own) {
    case ChartLoad::OwnWeight::counted:
      first = w + utf8_of_cp932(" + 自重 ") + hundredths(load.own_weight) + " = " + hundredths(load.needed()) +
              " " + unit;
      break;
    case ChartLoad::OwnWeight::in_the_load: first = w + " " + unit + utf8_of_cp932("（自重を含む）"); break;
    case ChartLoad::OwnWeight::no_mass: first = w + " " + unit + utf8_of_cp932("（自重は数えず）"); break;
  }
  return {first, utf8_of_cp932("を支える最大スパン")};
}

/// What the chart does not check, in lines that fit under the key.
std::vector<std::string> notes_of() {
  std::vector<std::string> notes;
  for (std::string_view line : {"強軸のみの検定：屋根面に直交する", "荷重を対象とする。屋根面に沿う成分",
                                "による弱軸の曲げは検定しない（サグ", "ロッドまたは屋根材で支持されるもの",
                                "とする）。屋根の実荷重は purlin", "check で検定する。"})
    notes.push_back(utf8_of_cp932(line));
  return notes;
}

ChartFormat checked_format(const std::string& output) {
  if (output.empty()) throw UsageError{"option -o is required: " + std::string(takes_chart_file)};
  if (output.ends_with(".svg")) return ChartFormat::svg;
  if (output.ends_with(".png")) return ChartFormat::png;
  if (output.ends_with(".pdf")) return ChartFormat::pdf;
  throw bad_value("-o", takes_chart_file, output);
}

/// The load a chart marks, with the own weight of the section or of --mass.
std::optional<ChartLoad> checked_load_of(const ChartOptions& options, const TableInput& input) {
  const double mass = options.mass ? checked_number("--mass", takes_mass, options.mass, true)
                                   : section_mass_of(options.table);
  if (!options.load) return std::nullopt;
  ChartLoad load;
  load.load = checked_load("--load", options.load, input.units);
  if (options.no_self_weight)
    load.own = ChartLoad::OwnWeight::in_the_load;
  else if (mass == 0)
    load.own = ChartLoad::OwnWeight::no_mass;
  else
    load.own_weight = own_weight_per_m2(mass, input.spacing, input.units);
  return load;
}

}  // namespace

ChartPlan chart_plan_of(const TableRequest& table, const std::optional<ChartLoad>& load) {
  ChartPlan plan;
  const LoadUnits units = table.input.units;
  plan.title = utf8_of_cp932("もや（母屋）の最大荷重（単純ばり・等分布荷重）：") + name_in_utf8(table.name);
  plan.subtitles = subtitles_of(table.input);
  plan.span_axis = utf8_of_cp932("スパン (m)");
  plan.load_axis = utf8_of_cp932(units == LoadUnits::si ? "最大荷重 (N/m2)" : "最大荷重 (Kg/m2)");
  plan.curves = curves_of(rows_of(table.input, load));
  plan.notes = notes_of();
  if (load) {
    plan.load_line = load->needed();
    plan.longest_span_heading = longest_span_heading(*load, units);
    plan.beyond_table = utf8_of_cp932("以上");
  }
  return plan;
}

void add_chart_options(CLI::App& chart, ChartOptions& options) {
  add_table_input_options(chart, options.table);
  chart.add_option("--load", options.load, "mark the longest spans that carry this roof load")
      ->type_name("W");
  chart.add_option("--mass", options.mass, "the purlin's mass in kg/m (default: the section's, or 0)")
      ->type_name("KG");
  chart.add_flag("--no-self-weight", options.no_self_weight, "the load already holds the purlin's weight");
  chart.add_option("-o,--output", options.output, "the chart's FILE: .svg, .png or .pdf; required")
      ->type_name("FILE");
}

int run_chart(const ChartOptions& options) {
  const TableRequest table = checked_table_request(options.table);
  const ChartFormat format = checked_format(options.output);
  const ChartPlan plan = chart_plan_of(table, checked_load_of(options, table.input));
  Outcome<std::string> chart = draw_chart_file(plan, format);
  if (!chart) {
    std::cerr << "purlin: the chart could not be drawn: " << chart.reason() << "\n";
    return 1;
  }
  Outcome<Done> written = write_whole_file(options.output, *chart);
  if (!written) {
    std::cerr << "purlin: " << written.reason() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace purlin
