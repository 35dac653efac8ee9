#include "report/report_writer.h"

#include "codepage/shift_jis.h"
#include "runtime/version.h"

namespace purlin {
namespace {

constexpr int rows_per_group = 5;
constexpr int rows_per_page = 40;

constexpr std::string_view notice_line = "   purlin for Linux consoles";
static_assert(notice_line.size() <= 32);

constexpr std::string_view stress_text_1600 = "    許容応力度　長期：1600 Kg/cm2  短期は1.5 倍";
constexpr std::string_view stress_text_1400 = "    許容応力度　長期：1400 Kg/cm2  短期は1.5 倍";
// 1600 and 1400 kg/cm2 in N/mm2 (x 0.0980665), to the tenth.
constexpr std::string_view stress_text_1569 = "    許容応力度　長期：156.9 N/mm2  短期は1.5 倍";
constexpr std::string_view stress_text_1373 = "    許容応力度　長期：137.3 N/mm2  短期は1.5 倍";
static_assert(is_columns(stress_text_1600, 47) && is_columns(stress_text_1400, 47) &&
              is_columns(stress_text_1569, 47) && is_columns(stress_text_1373, 47));

constexpr std::string_view column_heading =
    "(SPAN) (L/180) (L/200) (L/300) (L/360) (L/400) (L/450) (L/600)    長期    短期";
static_assert(is_columns(column_heading, 78));

// The page heading: the title block, the data block, the allowable stress.
constexpr RecordLayout title_lines[] = {
    {text(" "), skip(22), text("***** もや（母屋）の最大荷重表 *****")},
    {text(" "), skip(22), text("      （単純ばり）･ 等分布荷重 ")},
    {text(" "), skip(22), text("       Ver. " PURLIN_VERSION "   (H4.08.14) ")},
    {text(" "), skip(22), text(notice_line)},
};
constexpr RecordLayout unit_line_kgf{text(" "), skip(67), text("Unit:Kg/m2")};
constexpr RecordLayout unit_line_si{text(" "), skip(68), text("Unit:N/m2")};
constexpr RecordLayout name_line{text(" "), skip(4), text("はりの種類："), text_field(30)};
constexpr RecordLayout slope_line{text(" "), skip(4), text("屋根こう配："), real_field(7, 3), skip(3),
                                  text("(ﾊﾟｰｾﾝﾄ)")};
constexpr RecordLayout spacing_line{text(" "), skip(4), text("もやの間隔："), real_field(7, 3), skip(3),
                                    text("(m)")};
constexpr RecordLayout section_line{text(" "), skip(4), text("断面２次モ－メント（Ｘ軸）"),
                                    real_field(7, 2), skip(1), text("(cm4)"), skip(3),
                                    text("断面係数（Ｘ軸）"), real_field(7, 2), skip(1),
                                    text("(cm3)")};
constexpr RecordLayout empty_line_first{text("0")};
constexpr RecordLayout heading_line{text(" "), text(column_heading), record_break()};

// A row: the span, then the seven deflection loads and the two stress loads.
constexpr RecordLayout row_line{
    text(" "), real_field(6, 2),
    skip(2), integer_field(6), skip(2), integer_field(6), skip(2), integer_field(6),
    skip(2), integer_field(6), skip(2), integer_field(6), skip(2), integer_field(6),
    skip(2), integer_field(6), skip(2), integer_field(6), skip(2), integer_field(6)};
static_assert(row_line.image(row_line.record(0)).size() == 1 + 78);
constexpr RecordLayout empty_line{text(" ")};
constexpr RecordLayout new_page{text("1")};

}  // namespace

std::string_view allowable_stress_text(float allowable_stress, LoadUnits units) {
  if (units == LoadUnits::si) return allowable_stress == 1600.0f ? stress_text_1569 : stress_text_1373;
  return allowable_stress == 1600.0f ? stress_text_1600 : stress_text_1400;
}

void ReportWriter::write_page_heading() {
  for (const RecordLayout& line : title_lines) unit_.write_record(line);
  unit_.write_record(heading_.units == LoadUnits::si ? unit_line_si : unit_line_kgf);
  unit_.write_record(name_line, {heading_.purlin_name});
  unit_.write_record(slope_line, {heading_.slope});
  // Purlins 1 m apart are the dialog's tables, whose heading stays as it is.
  if (heading_.spacing != 1.0f) unit_.write_record(spacing_line, {heading_.spacing});
  unit_.write_record(section_line, {heading_.ix, heading_.zx});
  unit_.write_plain({allowable_stress_text(heading_.allowable_stress, heading_.units)});
  unit_.write_record(empty_line_first);
}

void ReportWriter::write_column_heading() {
  unit_.write_record(heading_line);
  rows_in_group_ = 0;
  rows_on_page_ = 0;
}

void ReportWriter::write_row_line(const LoadTableRow& row) {
  unit_.write_record(row_line, {row.span_m, row.w180, row.w200, row.w300, row.w360, row.w400,
                                row.w450, row.w600, row.long_term, row.short_term});
  if (++rows_in_group_ == rows_per_group) {
    unit_.write_record(empty_line);
    rows_in_group_ = 0;
  }
  if (++rows_on_page_ == rows_per_page) {
    unit_.write_record(new_page);
    write_page_heading();
    write_column_heading();
  }
}

void ReportWriter::write_table_end() { unit_.write_record(new_page); }

void write_load_table(TextUnit& unit, const ReportHeading& heading, const TableInput& input) {
  ReportWriter report(unit, heading);
  LoadTable table;
  report.write_page_heading();
  table.start_table(input);
  report.write_column_heading();
  for (int row_number = 1; row_number <= max_table_rows; ++row_number) {
    RowResult result = table.compute_row();
    if (!result.printed) break;
    report.write_row_line(result.row);
  }
  report.write_table_end();
}

}  // namespace purlin
