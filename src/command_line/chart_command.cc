#include "command_line/chart_command.h"

#include <array>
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

/// The inputs in the words of the report's heading.
std::vector<std::string> subtitles_of(const TableInput& in) {
  return {utf8_of_cp932("屋根こう配：") + heading_number(in.roof_slope, 3) + utf8_of_cp932(" (ﾊﾟｰｾﾝﾄ)　　断面２次モ－メント（Ｘ軸）") +
              heading_number(in.ix, 2) + utf8_of_cp932(" (cm4)　　断面係数（Ｘ軸）") + heading_number(in.zx, 2) +
              utf8_of_cp932(" (cm3)"),
          utf8_of_cp932(allowable_stress_text(in.allowable_stress).substr(4))};
}

constexpr std::array<std::string_view, loads_per_row> column_labels{
    "L/180", "L/200", "L/300", "L/360", "L/400", "L/450", "L/600", "長期", "短期"};

/// The table's nine columns, each a curve.
std::vector<ChartCurve> curves_of(const TableInput& input) {
  std::vector<ChartCurve> curves;
  for (std::size_t i = 0; i < column_labels.size(); ++i)
    curves.push_back({utf8_of_cp932(column_labels[i]), i >= loads_per_row - 2, {}, {}});  // the stress loads last
  for (const LoadTableRow& row : compute_table(input)) {
    const std::array<std::int64_t, loads_per_row> loads = loads_of(row);
    for (std::size_t i = 0; i < loads.size(); ++i) {
      curves[i].spans.push_back(row.span_m);
      curves[i].loads.push_back(static_cast<double>(loads[i]));
    }
  }
  return curves;
}

ChartFormat checked_format(const std::string& output) {
  if (output.empty()) throw UsageError{"option -o is required: " + std::string(takes_chart_file)};
  if (output.ends_with(".svg")) return ChartFormat::svg;
  if (output.ends_with(".png")) return ChartFormat::png;
  if (output.ends_with(".pdf")) return ChartFormat::pdf;
  throw bad_value("-o", takes_chart_file, output);
}

}  // namespace

ChartPlan chart_plan_of(const TableRequest& table, const std::optional<std::string>& load) {
  ChartPlan plan;
  if (load) plan.load_line = checked_number("--load", takes_load, load, false);
  plan.title = utf8_of_cp932("もや（母屋）の最大荷重（単純ばり・等分布荷重）：") + name_in_utf8(table.name);
  plan.subtitles = subtitles_of(table.input);
  plan.span_axis = utf8_of_cp932("スパン (m)");
  plan.load_axis = utf8_of_cp932("最大荷重 (Kg/m2)");
  plan.curves = curves_of(table.input);
  if (load) {
    plan.longest_span_heading = *load + utf8_of_cp932(" Kg/m2 を支える最大スパン");
    plan.beyond_table = utf8_of_cp932("以上");
  }
  return plan;
}

void add_chart_options(CLI::App& chart, ChartOptions& options) {
  add_table_input_options(chart, options.table);
  chart.add_option("--load", options.load, "mark the longest spans that carry this load, kg/m2")
      ->type_name("W");
  chart.add_option("-o,--output", options.output, "the chart's FILE: .svg, .png or .pdf; required")
      ->type_name("FILE");
}

int run_chart(const ChartOptions& options) {
  const TableRequest table = checked_table_request(options.table);
  const ChartFormat format = checked_format(options.output);
  const ChartPlan plan = chart_plan_of(table, options.load);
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
