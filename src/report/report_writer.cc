#include "report/report_writer.h"

#include "textio/shift_jis.h"

namespace purlin {
namespace {

constexpr int rows_per_group = 5;
constexpr int rows_per_page = 40;

constexpr std::string_view notice_line = "   purlin for Linux consoles";
static_assert(notice_line.size() <= 32);

constexpr std::string_view stress_text_1600 = "    許容応力度　長期：1600 Kg/cm2  短期は1.5 倍";
constexpr std::string_view stress_text_1400 = "    許容応力度　長期：1400 Kg/cm2  短期は1.5 倍";
static_assert(is_columns(stress_text_1600, 47) && is_columns(stress_text_1400, 47));

constexpr std::string_view column_heading =
    "(SPAN) (L/180) (L/200) (L/300) (L/360) (L/400) (L/450) (L/600)    長期    短期";
static_assert(is_columns(column_heading, 78));

}  // namespace

void ReportWriter::write_page_heading(const LoadTableInput& input) {
  unit_.write_record({text(" "), skip(22), text("***** もや（母屋）の最大荷重表 *****")});
  unit_.write_record({text(" "), skip(22), text("      （単純ばり）･ 等分布荷重 ")});
  unit_.write_record({text(" "), skip(22), text("       Ver. 4.30   (H4.08.14) ")});
  unit_.write_record({text(" "), skip(22), text(notice_line)});
  unit_.write_record({text(" "), skip(67), text("Unit:Kg/m2")});

  std::string_view name(input.purlin_name.data(), input.purlin_name.size());
  unit_.write_record({text(" "), skip(4), text("はりの種類："), text_field(name, 30)});
  unit_.write_record({text(" "), skip(4), text("屋根こう配："), real_field(input.koubai, 7, 3),
                      skip(3), text("(ﾊﾟｰｾﾝﾄ)")});
  unit_.write_record({text(" "), skip(4), text("断面２次モ－メント（Ｘ軸）"),
                      real_field(input.ix, 7, 2), skip(1), text("(cm4)"), skip(3),
                      text("断面係数（Ｘ軸）"), real_field(input.zx, 7, 2), skip(1),
                      text("(cm3)")});

  unit_.write_plain({input.stress_choice == 1 ? stress_text_1600 : stress_text_1400});
  unit_.write_record({text("0")});
}

void ReportWriter::write_column_heading() {
  unit_.write_record({text(" "), text(column_heading), record_break()});
  rows_in_group_ = 0;
  rows_on_page_ = 0;
}

void ReportWriter::write_row_line(const LoadTableInput& input, const LoadTableRow& row) {
  unit_.write_record({text(" "), real_field(row.span_m, 6, 2),
                      skip(2), integer_field(row.w180, 6), skip(2), integer_field(row.w200, 6),
                      skip(2), integer_field(row.w300, 6), skip(2), integer_field(row.w360, 6),
                      skip(2), integer_field(row.w400, 6), skip(2), integer_field(row.w450, 6),
                      skip(2), integer_field(row.w600, 6), skip(2), integer_field(row.long_term, 6),
                      skip(2), integer_field(row.short_term, 6)});
  if (++rows_in_group_ == rows_per_group) {
    unit_.write_record({text(" ")});
    rows_in_group_ = 0;
  }
  if (++rows_on_page_ == rows_per_page) {
    unit_.write_record({text("1")});
    write_page_heading(input);
    write_column_heading();
  }
}

void ReportWriter::write_table_end() { unit_.write_record({text("1")}); }

}  // namespace purlin
