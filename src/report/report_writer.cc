#include "report/report_writer.h"

#include <array>
#include <utility>

#include "calc/load_columns.h"
#include "codepage/compiled_texts.h"
#include "record/field_format.h"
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

// The column heading: "(SPAN)", then each column's label right-justified over its 8 columns,
// a deflection column's within parentheses.
constexpr std::size_t column_width = 8;
constexpr std::string_view span_heading = "(SPAN)";
constexpr auto column_heading_text = [] {
  std::array<char, span_heading.size() + loads_per_row * column_width> text{};
  std::size_t at = 0;
  for (char c : span_heading) text[at++] = c;
  for (const LoadColumn& column : load_columns) {
    const bool parenthesised = column.limit > 0;
    const std::size_t width = column.label.size() + (parenthesised ? 2 : 0);
    for (std::size_t blank = width; blank < column_width; ++blank) text[at++] = ' ';
    if (parenthesised) text[at++] = '(';
    for (char c : column.label) text[at++] = c;
    if (parenthesised) text[at++] = ')';
  }
  return text;
}();
constexpr std::string_view column_heading{column_heading_text.data(), column_heading_text.size()};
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

constexpr std::string_view row_image = row_line.image(row_line.record(0));
constexpr std::size_t span_column = 1, span_width = 6, load_width = 6;
constexpr std::size_t load_column(std::size_t i) { return 9 + 8 * i; }
static_assert(row_line.slot(0).column == span_column && row_line.slot(0).width == span_width);
static_assert([] {
  for (std::size_t i = 0; i < loads_per_row; ++i)
    if (row_line.slot(1 + i).column != load_column(i) || row_line.slot(1 + i).width != load_width)
      return false;
  return true;
}());

// A load's field is edited with a blank stored after it: it lands on the blank between two
// fields, or just after the record, inside the unit's buffer.
static_assert([] {
  for (std::size_t i = 0; i < loads_per_row; ++i) {
    const std::size_t after = load_column(i) + load_width;
    if (after < row_image.size() ? row_image[after] != ' ' : after >= record_byte_capacity) return false;
  }
  return true;
}());

/// Edits a row's span and nine loads into its record, in place.
void edit_row(const LoadTableRow& row, char* record) {
  edit_span_field(row.span_m, record + span_column);
  edit_load_field(row.w180, record + load_column(0));
  edit_load_field(row.w200, record + load_column(1));
  edit_load_field(row.w300, record + load_column(2));
  edit_load_field(row.w360, record + load_column(3));
  edit_load_field(row.w400, record + load_column(4));
  edit_load_field(row.w450, record + load_column(5));
  edit_load_field(row.w600, record + load_column(6));
  edit_load_field(row.long_term, record + load_column(7));
  edit_load_field(row.short_term, record + load_column(8));
}
static_assert(&LoadTableRow::w180 == load_columns[0].load && &LoadTableRow::w600 == load_columns[6].load &&
              &LoadTableRow::long_term == load_columns[7].load &&
              &LoadTableRow::short_term == load_columns[8].load);
constexpr RecordLayout new_page{text("1")};

/// Writes the records of a layout without fields, each as the text it was made into when
/// compiled.
void write_constant(TextUnit& unit, const RecordLayout& layout) {
  for (std::size_t r = 0; r < layout.record_count(); ++r) {
    std::string_view image = layout.image(layout.record(r));
    if (image.empty()) image = " ";  // a record with no bytes is a lone blank
    unit.write_text(image.front(), image.substr(1));
  }
}

}  // namespace

std::string_view allowable_stress_text(float allowable_stress, LoadUnits units) {
  if (units == LoadUnits::si) return allowable_stress == 1600.0f ? stress_text_1569 : stress_text_1373;
  return allowable_stress == 1600.0f ? stress_text_1600 : stress_text_1400;
}

void ReportWriter::write_page_heading() {
  const TableInput& in = table_.input;
  for (const RecordLayout& line : title_lines) write_constant(unit_, line);
  write_constant(unit_, in.units == LoadUnits::si ? unit_line_si : unit_line_kgf);
  unit_.write_record(name_line, {bytes_of(table_.name)});
  unit_.write_record(slope_line, {in.slope});
  // Purlins 1 m apart are the dialog's tables, whose heading stays as it is.
  if (in.spacing != 1.0f) unit_.write_record(spacing_line, {in.spacing});
  unit_.write_record(section_line, {in.ix, in.zx});
  unit_.write_plain({allowable_stress_text(in.allowable_stress, in.units)});
  write_constant(unit_, empty_line_first);
}

void ReportWriter::write_column_heading() {
  write_constant(unit_, heading_line);
  rows_in_group_ = 0;
  rows_on_page_ = 0;
}

void ReportWriter::write_row_line(const LoadTableRow& row) {
  unit_.write_composed(row_image, [&row](char* record) { edit_row(row, record); });
  if (++rows_in_group_ == rows_per_group) {
    write_constant(unit_, empty_line);
    rows_in_group_ = 0;
  }
  if (++rows_on_page_ == rows_per_page) {
    write_constant(unit_, new_page);
    write_page_heading();
    write_column_heading();
  }
}

void ReportWriter::write_table_end() { write_constant(unit_, new_page); }

void write_load_table(TextUnit& unit, const TableRequest& request) {
  ReportWriter report(unit, request);
  LoadTable table;
  report.write_page_heading();
  table.start_table(request.input);
  report.write_column_heading();
  // The stop rule ends the table, unless the rows are asked for through a span.
  const int last_row = request.through_row == 0 ? max_table_rows : request.through_row;
  for (int row_number = 1; row_number <= last_row; ++row_number) {
    RowResult result = table.compute_row();
    if (!result.printed && request.through_row == 0) break;
    report.write_row_line(result.row);
  }
  report.write_table_end();
}

}  // namespace purlin
