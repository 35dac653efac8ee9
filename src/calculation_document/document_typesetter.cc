/*
 * Typesets a calculation document as an A4 PDF held in a string. The blocks are first laid out
 * into pages, which point into the document and record where things stand; a second pass draws the
 * cover with its contents list and then those pages. Layout must finish before drawing, because
 * the contents need the page each part begins on and the title block needs the total. Both passes
 * measure with one pen and share the constants for heights and pitches, so a change of spacing has
 * to suit the placing and the drawing code alike.
 */
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "calculation_document/calculation_document.h"
#include "calculation_document/document_figures.h"
#include "calculation_document/document_pen.h"
#include "codepage/cp932.h"

namespace purlin {
namespace {

// A4 portrait, in points; the text block between the margins, the title block at the foot.
constexpr double page_width = 595.2756, page_height = 841.8898;
// The margins leave a text block 170 mm wide, about 481.9 points.
constexpr double margin = 20 * document_mm;
constexpr double content_width = page_width - 2 * margin;
constexpr double content_top = 16 * document_mm;
constexpr double title_block_height = 15 * document_mm;
constexpr double title_block_top = page_height - 10 * document_mm - title_block_height;
// Blocks run from about 71.4 points, below the part title, down to about 756.9, which gives some
// 685.5 points a page.
constexpr double content_bottom = title_block_top - 5 * document_mm;

// The heights and pitches are what the layout reserves. The baseline and rule offsets in the
// drawing code have to stay inside them, as a heading's rule at 18 does within its 21.
constexpr double part_title_size = 13, part_title_height = 26;
constexpr double heading_size = 10.5, heading_height = 21;
constexpr double text_size = 9, text_pitch = 13.5;
constexpr double cell_size = 8.5, row_pitch = 14, header_pitch = 17;
constexpr double block_gap = 6;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Cairo hands the PDF over in pieces that may hold zero bytes, so the given length counts and not
// a terminator.
cairo_status_t append_to(void* pdf, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(pdf)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Draws in the context's current colour and dash, and leaves its line width changed.
void rule(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

/// One block, or the part of it that stands on one page: a table's rows [first, end), a text's
/// lines as broken for the page's width.
struct Placed {
  /// Rows `first` to `end` of a table, on the page from `y` down.
  double rows_height() const { return static_cast<double>(end - first) * row_pitch; }
  /// The top of row `r` (counted in the whole table).
  double row_top(std::size_t r) const { return y + header_pitch + static_cast<double>(r - first) * row_pitch; }
  // Points into the caller's document, which must outlive the pages.
  const DocumentBlock* block;
  double y;
  // Both stay 0 for anything but a table. A table of 60 rows split after 47 gives one piece with
  // [0, 47) and one with [47, 60).
  std::size_t first = 0, end = 0;
  std::vector<std::string> lines;
};

struct Page {
  const DocumentPart* part;
  bool continued;  // not the part's first page
  std::vector<Placed> items;
};

/// Breaks `line` set at `size` points where it reaches `room` points: at the last blank in the
/// second half of the line when it has one there, else at the character (Japanese text breaks
/// between any two characters).
std::vector<std::string> broken(Pen& pen, const std::string& line, double room, double size = text_size) {
  std::vector<std::string> out;
  std::string_view rest = line;
  while (pen.width(rest, size) > room) {
    std::size_t end = 0, blank = 0;
    while (end < rest.size()) {
      const std::size_t next = end + std::max<std::size_t>(1, utf8_length(rest.substr(end)));
      if (pen.width(rest.substr(0, next), size) > room) break;
      if (rest[end] == ' ') blank = end;
      end = next;
    }
    // Both are byte offsets. With end at 40, a blank at 30 becomes the break, while one at 15
    // would leave too short a line and is passed over.
    if (blank > end / 2) end = blank;
    // One character is taken even when it is wider than the room, or the loop would not advance.
    if (end == 0) end = std::max<std::size_t>(1, utf8_length(rest));
    out.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  // The blanks that ended the line went with its last break: no empty line for them.
  if (out.empty() || !rest.empty()) out.emplace_back(rest);
  // There is at least one line in the result, so an empty input keeps its blank line and
  // title_block_value may read the first element.
  return out;
}

/// The widths of a table's columns in points, shrunk together when they are wider than the
/// text block.
std::vector<double> column_widths(const DocumentTable& table) {
  std::vector<double> widths;
  for (const DocumentColumn& c : table.columns) widths.push_back(c.width_mm * document_mm);
  const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
  // Two columns of 102 mm make 204 and are scaled by 170 / 204 to 85 mm each. A narrower table
  // keeps its widths.
  if (total > content_width)
    for (double& w : widths) w *= content_width / total;
  return widths;
}

/// Lays the parts out page by page.
class Paginator {
 public:
  explicit Paginator(Pen& pen) : pen_(pen) {}

  std::vector<Page> pages_of(const CalculationDocument& document) {
    for (const DocumentPart& part : document.parts) {
      // A part opens a page even when it has no blocks. The contents rely on this for one starting
      // page per part, and place relies on it for a page to add to.
      begin_page(part, false);
      for (const DocumentBlock& block : part.blocks) place(part, block);
    }
    // A member is not moved on return by itself; the explicit move saves a copy and leaves this
    // paginator spent.
    return std::move(pages_);
  }

 private:
  void begin_page(const DocumentPart& part, bool continued) {
    pages_.push_back({&part, continued, {}});
    // Leaves the room in which the part title is drawn above the first block.
    y_ = content_top + part_title_height;
  }
  bool fits(double height) const { return y_ + height <= content_bottom; }

  void place(const DocumentPart& part, const DocumentBlock& block) {
    if (std::holds_alternative<DocumentHeading>(block)) {
      // A heading keeps at least two lines of what follows on its page.
      if (!fits(heading_height + 2 * row_pitch + header_pitch)) begin_page(part, true);
      // The reserve tested above is 21 + 2 * 14 + 17 = 66 points: the heading, then a table's
      // header with two rows.
      pages_.back().items.push_back({&block, y_, 0, 0, {}});
      y_ += heading_height;
    } else if (const auto* text = std::get_if<DocumentText>(&block)) {
      place_text(part, block, *text);
    } else if (const auto* table = std::get_if<DocumentTable>(&block)) {
      place_table(part, block, *table);
    } else {
      const double height = figure_height(std::get<DocumentFigure>(block));
      // A figure is not split; when the rest of the page is too short, it moves whole to a new
      // one.
      if (!fits(height)) begin_page(part, true);
      pages_.back().items.push_back({&block, y_, 0, 0, {}});
      y_ += height + block_gap;
    }
  }

  void place_text(const DocumentPart& part, const DocumentBlock& block, const DocumentText& text) {
    std::vector<std::string> lines;
    for (const std::string& line : text.lines)
      for (std::string& piece : broken(pen_, line, content_width)) lines.push_back(std::move(piece));
    std::size_t i = 0;
    while (i < lines.size()) {
      // A line fits on a fresh page, so the inner loop takes at least one and the outer loop comes
      // to an end.
      if (!fits(text_pitch)) begin_page(part, true);
      Placed placed{&block, y_, 0, 0, {}};
      while (i < lines.size() && fits(text_pitch)) {
        placed.lines.push_back(lines[i++]);
        y_ += text_pitch;
      }
      pages_.back().items.push_back(std::move(placed));
    }
    // The gap may carry y_ past the bottom; the next block that needs room then fails its fit test
    // and opens a new page.
    y_ += block_gap;
  }

  void place_table(const DocumentPart& part, const DocumentBlock& block, const DocumentTable& table) {
    std::size_t row = 0;
    // The body runs once even for a table without rows, which still gets its header.
    do {
      // Header and one row are tested together, so that a header is not stranded at the foot and a
      // pass takes a row while there are any left.
      if (!fits(header_pitch + row_pitch)) begin_page(part, true);
      Placed placed{&block, y_, row, row, {}};
      y_ += header_pitch;
      // A fresh page takes 47 rows: 71.4 + 17 + 47 * 14 comes to 746.4, and one more row would
      // pass 756.9.
      while (placed.end < table.rows.size() && fits(row_pitch)) {
        ++placed.end;
        y_ += row_pitch;
      }
      row = placed.end;
      pages_.back().items.push_back(std::move(placed));
    } while (row < table.rows.size());
    y_ += block_gap;
  }

  Pen& pen_;
  std::vector<Page> pages_;
  double y_ = 0;
};

/// Where a number's decimal point stands: the width of what follows it (its point included).
struct DecimalSplit {
  std::string whole, fraction;
};

// A sign may lead but a digit must follow: -3.5 counts, while a lone - or .5 does not and is
// centred as text.
bool is_number(const std::string& cell) {
  if (cell.empty()) return false;
  const std::size_t i = cell[0] == '-' || cell[0] == '+' ? 1 : 0;
  return i < cell.size() && cell[i] >= '0' && cell[i] <= '9';
}

DecimalSplit split_decimal(const std::string& cell) {
  std::size_t point = cell.find('.');
  if (point == std::string::npos) {
    // Without a point the split comes after the leading signs and digits: 150kg gives 150 and kg,
    // as 12.50 gives 12 and .50.
    point = cell.find_first_not_of("+-0123456789");
    if (point == std::string::npos) point = cell.size();
  }
  return {cell.substr(0, point), cell.substr(point)};
}

class PageSetter {
 public:
  PageSetter(Pen& pen, const CalculationDocument& document, int page_count)
      : pen_(pen), cr_(pen.cr()), document_(document), page_count_(page_count) {}

  /// The cover's pages: the first with the project and the start of the contents, then as many
  /// more as the rest of the contents needs.
  int cover_pages() {
    // Without a note the cover holds 21 entries and a further page 42, so 63 parts need 2 pages
    // and 64 need 3. The division below rounds up.
    const std::size_t first = entries_from(contents_top());
    const std::size_t more = entries_from(content_top + part_title_height + contents_pitch);
    const std::size_t parts = document_.parts.size();
    return parts <= first ? 1 : 1 + static_cast<int>((parts - first + more - 1) / more);
  }

  /// The cover and the contents, each part with the page it begins on.
  void cover(const std::vector<int>& first_pages) {
    pen_.text(page_width / 2, 62 * document_mm, utf8(u8"母屋の構造計算書"), 24, TextAnchor::centre);
    pen_.fitted(page_width / 2, 80 * document_mm, document_.project, 15, content_width, TextAnchor::centre);
    double y = facts_top;
    for (const auto& [label, value] : facts()) {
      pen_.text(label_x, y, label, 10);
      pen_.fitted(value_x, y, value, 10, page_width - margin - value_x);
      rule(cr_, label_x, y + 4, contents_right, y + 4, 0.3);
      y += 18;
    }
    y += 6;
    for (const std::string& line : note_lines()) {
      pen_.text(label_x, y, line, 9);
      y += text_pitch;
    }
    // contents_top adds up the same steps as the code above, so a changed pitch or an added line
    // has to be changed in both.
    y = contents_top();
    pen_.text(label_x, y - contents_pitch - 4, utf8(u8"目次"), 12);
    int page = 1;
    for (std::size_t i = 0; i < document_.parts.size(); ++i) {
      if (y > content_bottom) {
        title_block("", "", page++);
        cairo_show_page(cr_);
        pen_.text(margin, content_top + part_title_size, utf8(u8"目次（続き）"), part_title_size);
        rule(cr_, margin, content_top + part_title_size + 6, page_width - margin, content_top + part_title_size + 6,
             0.8);
        y = content_top + part_title_height + contents_pitch;
      }
      // Entry i is paired with part i, so first_pages must hold one number for each part, in the
      // same order.
      contents_entry(document_.parts[i].title, first_pages[i], y);
      y += contents_pitch;
    }
    // The caller ends this last cover page with cairo_show_page.
    title_block("", "", page);
  }

  void page(const Page& page, int number) {
    std::string title = page.part->title;
    if (page.continued) title += utf8(u8"（続き）");
    pen_.fitted(margin, content_top + part_title_size, title, part_title_size, content_width);
    rule(cr_, margin, content_top + part_title_size + 6, page_width - margin, content_top + part_title_size + 6, 0.8);
    for (const Placed& item : page.items) set(item);
    title_block(page.part->mark, page.part->section, number);
  }

 private:
  static constexpr double facts_top = 100 * document_mm, contents_pitch = 16;
  static constexpr double label_x = margin + 25 * document_mm, value_x = margin + 55 * document_mm;
  static constexpr double contents_right = page_width - margin - 25 * document_mm;

  std::vector<std::pair<std::string, std::string>> facts() const {
    return {{utf8(u8"工事名"), document_.project},   {utf8(u8"建設地"), document_.site},
            {utf8(u8"設計者"), document_.designer},  {utf8(u8"日付"), document_.date},
            {utf8(u8"プログラム"), document_.program}};
  }
  std::vector<std::string> note_lines() {
    if (document_.note.empty()) return {};
    // Broken at 9 points because cover sets these lines at that size.
    return broken(pen_, document_.note, contents_right - label_x, 9);
  }
  /// The baseline of the first entry of the contents on the cover.
  double contents_top() {
    return facts_top + 18 * static_cast<double>(facts().size()) + 6 +
           text_pitch * static_cast<double>(note_lines().size()) + 20 + 2 * contents_pitch;
  }
  /// How many entries stand on a page from the baseline `top` down.
  static std::size_t entries_from(double top) {
    // Both ends count, hence the one added: from 431.5 down to 756.9 there are 20.3 pitches, so 21
    // baselines. This must match the overflow test in cover, or the page numbers shift.
    return static_cast<std::size_t>(std::floor((content_bottom - top) / contents_pitch)) + 1;
  }
  void contents_entry(const std::string& title, int page, double y) {
    // The title starts 8 points in and its room is 40 short, so it is fitted to end 32 points
    // before the right edge, where the page number stands.
    pen_.fitted(label_x + 8, y, title, 10, contents_right - label_x - 40);
    pen_.text(contents_right, y, std::to_string(page), 10, TextAnchor::right);
    const double pattern[] = {0.5, 2.5};
    cairo_set_dash(cr_, pattern, 2, 0);
    rule(cr_, label_x + 8, y + 3, contents_right, y + 3, 0.4);
    // The dash stays in the context until cleared; without this, later rules would be dotted too.
    cairo_set_dash(cr_, nullptr, 0, 0);
  }

  void set(const Placed& item) {
    if (const auto* heading = std::get_if<DocumentHeading>(item.block)) {
      pen_.fitted(margin, item.y + 14, heading->text, heading_size, content_width);
      rule(cr_, margin, item.y + 18, margin + 60 * document_mm, item.y + 18, 0.4);
    } else if (std::holds_alternative<DocumentText>(*item.block)) {
      // The first baseline lies 11 points below the top of its 13.5 point line.
      double y = item.y + text_size + 2;
      for (const std::string& line : item.lines) {
        pen_.text(margin, y, line, text_size);
        y += text_pitch;
      }
    } else if (const auto* table = std::get_if<DocumentTable>(item.block)) {
      set_table(*table, item);
    } else {
      const DocumentFigure& figure = std::get<DocumentFigure>(*item.block);
      // The height is worked out again here and has to agree with what the paginator reserved for
      // the same figure.
      draw_figure(pen_, figure, {margin, item.y, content_width, figure_height(figure)});
    }
  }

  void set_table(const DocumentTable& table, const Placed& item) {
    const std::vector<double> widths = column_widths(table);
    const double width = std::accumulate(widths.begin(), widths.end(), 0.0);
    const double bottom = item.y + header_pitch + item.rows_height();
    // The failing rows' ground first, so that rules and figures stand over it.
    for (std::size_t r = item.first; r < item.end; ++r)
      if (r < table.marked.size() && table.marked[r]) {
        cairo_set_source_rgb(cr_, 0.85, 0.85, 0.85);
        cairo_rectangle(cr_, margin, item.row_top(r), width, row_pitch);
        cairo_fill(cr_);
        // Back to black, since the text and rules that follow use the current colour.
        cairo_set_source_rgb(cr_, 0, 0, 0);
      }
    double x = margin;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      const DocumentColumn& column = table.columns[c];
      // Drawn for each placed piece, so a table carried over repeats its header.
      pen_.fitted(x + widths[c] / 2, item.y + header_pitch - 5.5, column.header, cell_size, widths[c] - 4,
                  TextAnchor::centre);
      const double fraction = fraction_width(table, c);
      for (std::size_t r = item.first; r < item.end; ++r) {
        // A row shorter than the list of columns gives empty cells. The conditional makes a
        // temporary string, whose life the reference extends.
        const std::string& cell = c < table.rows[r].size() ? table.rows[r][c] : std::string();
        const double base = item.row_top(r) + row_pitch - 4.2;
        set_cell(column, cell, x, widths[c], base, fraction);
      }
      // The outer edges are left to the frame drawn below.
      if (c > 0) rule(cr_, x, item.y, x, bottom, 0.3);
      x += widths[c];
    }
    cairo_rectangle(cr_, margin, item.y, width, bottom - item.y);
    cairo_set_line_width(cr_, 0.7);
    cairo_stroke(cr_);
    rule(cr_, margin, item.y + header_pitch, margin + width, item.y + header_pitch, 0.6);
    // Starts at the second row, as the first one's top is the rule under the header.
    for (std::size_t r = item.first + 1; r < item.end; ++r) {
      const double y = item.row_top(r);
      rule(cr_, margin, y, margin + width, y, 0.2);
    }
  }

  /// The widest part after the decimal point among a column's numbers, the point included.
  double fraction_width(const DocumentTable& table, std::size_t c) {
    double widest = 0;
    if (table.columns[c].align != ColumnAlign::decimal) return 0;
    // Measured over the whole table and not just the rows on this page, so the decimal points keep
    // their place on continued pages.
    for (const auto& row : table.rows)
      if (c < row.size() && is_number(row[c])) widest = std::max(widest, pen_.width(split_decimal(row[c]).fraction, cell_size));
    return widest;
  }

  void set_cell(const DocumentColumn& column, const std::string& cell, double x, double width, double base,
                double fraction) {
    const double pad = 4;
    if (column.align == ColumnAlign::left) {
      pen_.fitted(x + pad, base, cell, cell_size, width - 2 * pad);
    } else if (column.align == ColumnAlign::decimal && is_number(cell)) {
      // Every number's decimal point at one place: its fraction to the right of it, its whole part to the left.
      const DecimalSplit split = split_decimal(cell);
      // With x 100, width 60 and a widest fraction of 12, the point stands at 100 + 60 - 4 - 12 =
      // 144. A shorter fraction leaves its blank at the right.
      const double point = x + width - pad - fraction;
      pen_.text(point, base, split.whole, cell_size, TextAnchor::right);
      pen_.text(point, base, split.fraction, cell_size);
    } else {
      // Cells of a decimal column that hold no number come here too.
      pen_.fitted(x + width / 2, base, cell, cell_size, width - 2 * pad, TextAnchor::centre);
    }
  }

  /// A cell's value on one line, or in smaller type on two when it is too long for one (the
  /// second made smaller still when the rest is longer than a line).
  void title_block_value(const std::string& value, double x, double room) {
    // A value that fits at 7 points is set at 9, and fitted shrinks it to about 7 at the least.
    if (pen_.width(value, 7) <= room) {
      pen_.fitted(x, title_block_top + 11 * document_mm, value, 9, room);
      return;
    }
    const std::vector<std::string> lines = broken(pen_, value, room, 7);
    // The first piece is an unchanged front part of the value, so its length tells where the rest
    // begins. Further pieces are ignored and the rest is fitted as one line.
    std::string_view rest = std::string_view(value).substr(lines[0].size());
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    pen_.text(x, title_block_top + 8.6 * document_mm, lines[0], 7);
    pen_.fitted(x, title_block_top + 12.2 * document_mm, std::string(rest), 7, room);
  }

  void title_block(const std::string& mark, const std::string& section, int number) {
    // Two blanks join the two when both are given, otherwise the one given stands alone. The cover
    // passes both empty.
    const std::string member = mark.empty() ? section : section.empty() ? mark : mark + "  " + section;
    const std::pair<std::string, std::string> cells[] = {
        {utf8(u8"工事名"), document_.project},  {utf8(u8"部材"), member},
        {utf8(u8"設計者"), document_.designer}, {utf8(u8"日付"), document_.date},
        {utf8(u8"プログラム"), document_.program},
        {utf8(u8"頁"), std::to_string(number) + " / " + std::to_string(page_count_)}};
    // These add up to the 170 mm of the text block. A further cell needs its width taken from the
    // others and the loop's 6 raised.
    const double widths_mm[] = {50, 38, 24, 22, 20, 16};
    double x = margin;
    const double label_line = title_block_top + 4.5 * document_mm;
    for (std::size_t i = 0; i < 6; ++i) {
      const double w = widths_mm[i] * document_mm;
      pen_.text(x + 3, title_block_top + 3.4 * document_mm, cells[i].first, 6);
      title_block_value(cells[i].second, x + 3, w - 6);
      if (i > 0) rule(cr_, x, title_block_top, x, title_block_top + title_block_height, 0.4);
      x += w;
    }
    rule(cr_, margin, label_line, page_width - margin, label_line, 0.2);
    cairo_rectangle(cr_, margin, title_block_top, content_width, title_block_height);
    cairo_set_line_width(cr_, 0.8);
    cairo_stroke(cr_);
  }

  Pen& pen_;
  cairo_t* cr_;
  const CalculationDocument& document_;
  int page_count_;
};

}  // namespace

Outcome<std::string> typeset_calculation_document(const CalculationDocument& document) {
  DocumentFont font;
  if (!font.usable()) return Failure{std::string(no_proportional_japanese_font)};
  // Declared outside the scope below so that it outlives the surface, which writes into it through
  // append_to.
  std::string pdf;
  {
    Surface surface(cairo_pdf_surface_create_for_stream(append_to, &pdf, page_width, page_height),
                    cairo_surface_destroy);
    const std::string title = document.project + " " + utf8(u8"母屋の構造計算書");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_AUTHOR, document.designer.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, document.program.c_str());
    // Declared after the surface, and so destroyed before it.
    Context cr(cairo_create(surface.get()), cairo_destroy);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    Pen pen(cr.get(), font);
    // Nothing is drawn yet; the pen is needed to measure, so that lines break as they will be
    // drawn.
    const std::vector<Page> pages = Paginator(pen).pages_of(document);
    // This setter is for counting alone. The total depends on the cover's length, so 0 stands in
    // for it, and cover_pages does not read it.
    const int cover_pages = PageSetter(pen, document, 0).cover_pages();
    // The cover comes first; a part's entry in the contents is the page it begins on.
    std::vector<int> first_pages;
    // With 2 cover pages, the page at index 0 is numbered 3.
    for (std::size_t i = 0; i < pages.size(); ++i)
      if (!pages[i].continued) first_pages.push_back(cover_pages + static_cast<int>(i) + 1);
    PageSetter setter(pen, document, cover_pages + static_cast<int>(pages.size()));
    setter.cover(first_pages);
    cairo_show_page(cr.get());
    for (std::size_t i = 0; i < pages.size(); ++i) {
      setter.page(pages[i], cover_pages + static_cast<int>(i) + 1);
      cairo_show_page(cr.get());
    }
    // Finishing writes the rest of the PDF into the string, so the status is read after it and
    // before the string is returned.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
      return Failure{std::string("the document could not be typeset: ") +
                     cairo_status_to_string(cairo_surface_status(surface.get()))};
  }
  return pdf;
}

}  // namespace purlin
