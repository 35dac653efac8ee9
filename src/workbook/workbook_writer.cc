/*
 * Builds an xlsx file from a Workbook description and returns its bytes. workbook_bytes reserves a
 * uniquely named file, lets the library write to that path, and reads it back once the book is
 * closed, since closing is what writes it out. write_sheets fills the book in between and reports
 * trouble as text, so that the book is closed on that path too. The TemporaryFile removes the file
 * on every return.
 */
#include "workbook/workbook_writer.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "runtime/printable.h"

namespace purlin {
namespace {

/// A file that is removed when it goes out of scope.
struct TemporaryFile {
  std::string path;
  ~TemporaryFile() {
    if (!path.empty()) ::unlink(path.c_str());
  }
};

std::string header_text(const WorkbookColumn& column) {
  return column.unit.empty() ? column.header : column.header + " (" + column.unit + ")";
}

/// Writes the sheets into `book`; the first failure in words, or nothing.
std::string write_sheets(lxw_workbook* book, const Workbook& workbook) {
  lxw_format* header = workbook_add_format(book);
  format_set_bold(header);
  format_set_bottom(header, LXW_BORDER_THIN);
  format_set_align(header, LXW_ALIGN_CENTER);
  // One format for each distinct number format, shared by all sheets: three columns with "0.00"
  // use a single lxw_format. The book owns the formats and frees them when closed.
  std::map<std::string, lxw_format*> number_formats;
  auto format_of = [&](const std::string& number_format) -> lxw_format* {
    if (number_format.empty()) return nullptr;
    auto known = number_formats.find(number_format);
    if (known != number_formats.end()) return known->second;
    lxw_format* format = workbook_add_format(book);
    format_set_num_format(format, number_format.c_str());
    return number_formats.emplace(number_format, format).first->second;
  };
  for (const WorkbookSheet& sheet : workbook.sheets) {
    // Checked before adding, because a failed add returns only null while this gives a reason to
    // show.
    const lxw_error refused = workbook_validate_sheet_name(book, sheet.name.c_str());
    if (refused != LXW_NO_ERROR)
      return "a workbook cannot have a sheet named \"" + printable(sheet.name) + "\": " + lxw_strerror(refused);
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.c_str());
    if (ws == nullptr) return "the sheet \"" + printable(sheet.name) + "\" could not be added";
    lxw_row_t row = 0;
    for (const std::string& line : sheet.title_lines) worksheet_write_string(ws, row++, 0, line.c_str(), nullptr);
    // With two title lines they take rows 0 and 1, row 2 stays empty, the header is row 3 and the
    // data starts at row 4. Without title lines the header is row 0.
    if (!sheet.title_lines.empty()) ++row;  // an empty row between the title and the table
    for (lxw_col_t c = 0; c < sheet.columns.size(); ++c) {
      worksheet_set_column(ws, c, c, sheet.columns[c].width, nullptr);
      worksheet_write_string(ws, row, c, header_text(sheet.columns[c]).c_str(), header);
    }
    // Freezes everything above the first data row, so the titles and the header stay in view.
    worksheet_freeze_panes(ws, row + 1, 0);
    for (const std::vector<WorkbookCell>& cells : sheet.rows) {
      ++row;
      for (lxw_col_t c = 0; c < cells.size(); ++c) {
        // A row may have more cells than there are columns; the extra ones are written without a
        // format. An empty cell matches neither branch below and writes nothing.
        lxw_format* format = c < sheet.columns.size() ? format_of(sheet.columns[c].number_format) : nullptr;
        if (const double* number = std::get_if<double>(&cells[c]))
          worksheet_write_number(ws, row, c, *number, format);
        else if (const std::string* text = std::get_if<std::string>(&cells[c]))
          worksheet_write_string(ws, row, c, text->c_str(), nullptr);
      }
    }
  }
  return "";
}

}  // namespace

Outcome<std::string> workbook_bytes(const Workbook& workbook, const std::string& folder) {
  std::string dir = folder;
  TemporaryFile file{dir + "/purlin-workbook-XXXXXX.xlsx"};
  // Replaces the six X's in place, which is why it needs the writable buffer; 5 is the length of
  // ".xlsx", the suffix to leave alone.
  const int fd = ::mkstemps(file.path.data(), 5);
  if (fd < 0) {
    // Saved at once, before later calls can change errno. The path is then cleared so that the
    // destructor does not try to remove a file that was never made.
    const int why = errno;
    file.path.clear();
    return Failure{"the workbook cannot be made in " + shell_quoted(dir) + ": " + std::strerror(why)};
  }
  ::close(fd);
  lxw_workbook_options options{};
  options.tmpdir = dir.data();
  lxw_workbook* book = workbook_new_opt(file.path.c_str(), &options);
  if (book == nullptr) return Failure{std::string("the workbook cannot be made: out of memory")};
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>(workbook.title.c_str());
  properties.author = const_cast<char*>(workbook.author.c_str());
  properties.comments = const_cast<char*>(workbook.program.c_str());
  workbook_set_properties(book, &properties);
  const std::string failed = write_sheets(book, workbook);
  const lxw_error closed = workbook_close(book);  // frees the workbook, written or not
  // The sheet's failure is reported ahead of one from closing, as it came first and names the
  // sheet.
  if (!failed.empty()) return Failure{failed};
  if (closed != LXW_NO_ERROR) return Failure{std::string("the workbook cannot be written: ") + lxw_strerror(closed)};
  std::ifstream in(file.path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) return Failure{std::string("the workbook cannot be read back: ") + std::strerror(errno)};
  return bytes.str();
}

}  // namespace purlin
