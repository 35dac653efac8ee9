// Printing end to end, against a print server of the tests' own: the jobs each queue receives,
// the screen around the paper message and the pauses, and printouts that cannot be delivered.
#include <gtest/gtest.h>

#include <cups/cups.h>
#include <signal.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <stdexcept>
#include <sstream>

#include "support/files.h"
#include "support/print_proxy.h"
#include "support/print_server.h"
#include "support/program_run.h"
#include "support/screen_texts.h"
#include "support/utf8_text.h"

namespace purlin::testing {
namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

// The tests share one print server, so its queues still hold the jobs of earlier tests. A test
// therefore never counts jobs from the start: SetUp notes the last job id in first_job_, and
// new_jobs() returns what came after it. print_on() sends a session to a named queue of the
// server, while run() leaves the environment wholly to the caller, for the tests that name another
// server or a proxy in front of this one.
class PrintingTest : public ::testing::Test {
 protected:
  // One server for all the tests; a server that cannot start fails each test that needs it.
  static void TearDownTestSuite() {
    // The server goes once, after the suite's last test. The pointer is cleared because SetUp
    // takes null as the sign to start a server: under a repeated run of the suite a stale pointer
    // would be used as a live one.
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    try {
      // The server is started by the first test that runs, whichever a filter leaves. If the
      // constructor throws, server_ stays null, so the next test tries again, and the fatal
      // failure in the handler keeps this test's body from running without a server.
      if (server_ == nullptr) server_ = new PrintServer();
      // The mark is taken before the body sends anything; taken later, it would hide the test's
      // own jobs from new_jobs().
      first_job_ = server_->last_job_id();
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
  }

  // A run against a print server gets a minute before it is stopped. Tests of the program's own
  // time bound measure the time themselves or set PURLIN_PRINT_TIMEOUT; this limit just keeps a
  // hung run from holding up the suite.
  ProgramResult run(const std::string& input, Environment environment) {
    return run_program({.input = input, .environment = std::move(environment), .timeout_ms = 60000});
  }
  ProgramResult print_on(const std::string& queue, const std::string& input,
                         Environment extra = {}) {
    // The server's own settings come first and the extra ones are appended behind them. Tests that
    // must change the server's address do not pass it here: they take the list themselves and
    // overwrite its first entry.
    Environment environment = server_->environment(queue);
    environment.insert(environment.end(), extra.begin(), extra.end());
    return run(input, environment);
  }
  // Reading the jobs does not move the mark, so a second call returns the earlier jobs again along
  // with newer ones. A test that loops over several printouts must advance first_job_ itself or
  // take a mark of its own in each round.
  std::vector<PrintedJob> new_jobs() const { return server_->jobs_after(first_job_); }

  /// What a tool of poppler-utils says about `pdf`.
  std::string poppler(const std::string& tool, const std::string& pdf,
                      std::vector<std::string> options = {}) const {
    // The tools read a file, so the PDF is written to one fixed scratch path that the next call
    // overwrites. That is enough because output_of() hands back the tool's text before another
    // document is written.
    const std::string path = server_->scratch("document.pdf");
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(pdf.data(), 1, pdf.size(), out);
    std::fclose(out);
    // The tool goes in front and the file behind the options, so {"-layout"} for pdftotext
    // becomes: pdftotext -layout document.pdf -
    options.insert(options.begin(), tool);
    options.push_back(path);
    // Without the closing dash pdftotext would write its text to a file beside the PDF and leave
    // standard output empty. The other tools used here, pdfinfo and pdffonts, print to standard
    // output anyway and take no such argument.
    if (tool == "pdftotext") options.push_back("-");
    return output_of(options);
  }

  // Shared by the whole suite and owned by it: made in SetUp, deleted in TearDownTestSuite.
  static PrintServer* server_;
  // The id of the last job on the server when the test began; jobs up to and including it belong
  // to earlier tests.
  int first_job_ = 0;
};

PrintServer* PrintingTest::server_ = nullptr;

// The answers up to the pause for the paper, and no further: stress, print choice 1 for the
// printer, section name, slope, and the two section values. What follows is the caller's, usually
// an empty line for the pause and then 4 at the menu to stop. Used alone, the input ends at the
// pause, with nothing printed yet.
const std::string print_answers = "1\n1\nC-100x50x20x2.3\n25\n100\n20\n";
// The same dialog with section values large enough for a table of three pages, so that page breaks
// are tested too.
const std::string print_111_rows = "1\n1\nH-300x150\n25\n5000\n400\n";

using Arguments = std::vector<std::string>;

/// What the split console shows of a session that prints one table (print_answers, then the
/// menu's 4), whatever becomes of the printout: a transcript in tests/golden/sessions/printing.
std::string print_once_screen() { return golden_session("printing/print_once.pipe"); }

/// The printed lines of each page, blanks at the ends dropped and runs of blanks made one, so
/// the text of a printout compares with the text drawn from its PDF. (Text extraction gives a
/// full-width space as a word break, so it counts as a blank here.)
std::vector<std::vector<std::string>> text_lines(std::string pages_text) {
  // The text must already be UTF-8, in which this space is three bytes long. Shift-JIS text has to
  // go through utf8_of() first, as the callers do with the golden tables and with the program's
  // own report.
  const std::string full_width_space = u8(u8"　");
  // Each round removes one full-width space and puts in a plain blank, which cannot match again,
  // so the search may restart at the beginning and still comes to an end.
  for (std::size_t at; (at = pages_text.find(full_width_space)) != std::string::npos;)
    pages_text.replace(at, full_width_space.size(), " ");
  // There is a first page before any text is read, so pages.back() is valid from the start.
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  // Splitting at white space and joining with single blanks makes "  1.00    9235" into "1.00
  // 9235". A line of blanks alone gives no words and is dropped, so vertical spacing is not
  // compared, just the order of the lines and the page they stand on.
  auto end_line = [&] {
    std::istringstream words(line);
    std::string word, joined;
    while (words >> word) joined += (joined.empty() ? "" : " ") + word;
    if (!joined.empty()) pages.back().push_back(joined);
    line.clear();
  };
  // Line feeds end a line and form feeds end a page. Carriage returns and backspaces move the
  // print head without adding text, so they are dropped; kept, they would make the printer's bytes
  // differ from the text taken from a PDF.
  for (char c : pages_text) {
    if (c == '\n') {
      end_line();
    } else if (c == '\f') {
      // A form feed may come with no line feed before it, so the line under way is closed first
      // and stays on the page it was printed on.
      end_line();
      pages.emplace_back();
    } else if (c != '\r' && c != '\b') {
      line += c;
    }
  }
  // This closes a last line that has no line end. A printout ending in "\f\b \r\r\n" leaves a page
  // holding one blank: that line is dropped as empty, the page stays empty, and the loop below
  // removes it. Hence the trailer does not count as a page. Empty pages in the middle are kept.
  end_line();
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

/// The fonts pdffonts lists that are not embedded.
std::vector<std::string> fonts_not_embedded(const std::string& listing) {
  // An empty result is what the tests hope for. Whole lines are collected, not just names, so that
  // a failed comparison shows what pdffonts said.
  std::vector<std::string> missing;
  std::istringstream lines(listing);
  std::string line;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n < 2) continue;  // the heading and its rule
    // Columns are counted from the end, because the type column may hold a blank. A row "IPAGothic
    // CID TrueType Identity-H yes yes yes 9 0" has nine words, and the fifth from the end is the
    // first "yes", the embedded column; counted from the front, its place would depend on the
    // type. A row of fewer than six words is listed as not embedded.
    std::vector<std::string> fields;
    std::istringstream words(line);
    for (std::string word; words >> word;) fields.push_back(word);
    // name type encoding emb sub uni object generation
    if (fields.size() < 6 || fields[fields.size() - 5] != "yes") missing.push_back(line);
  }
  return missing;
}

// Reads one value from pdfinfo's "key:   value" lines. The colon is part of the search, so "Pages"
// does not stop at another entry that merely begins alike. A missing key gives an empty string,
// which then fails the caller's comparison.
std::string pdf_info(const std::string& info, const std::string& key) {
  std::size_t at = info.find(key + ":");
  if (at == std::string::npos) return {};
  // The values are set in a column, so the blanks after the colon vary in number and are skipped:
  // "Pages:          3" gives "3". The value runs to the end of its line, inner blanks included,
  // as in "612 x 792 pts (letter)".
  std::size_t start = info.find_first_not_of(' ', at + key.size() + 1);
  return info.substr(start, info.find('\n', start) - start);
}

TEST_F(PrintingTest, ARawQueueReceivesEachTableAsItsExactBytes) {
  // After the first table an empty line passes the pause, 1 at the menu asks for new section
  // values, and 100 and 20 are typed again. The second table therefore equals the first, and both
  // jobs can be held against one expected printout.
  ProgramResult result = print_on("raw", print_answers + "\n1\n100\n20\n\n4\n");
  EXPECT_EQ(result.out, golden_session("printing/print_then_reprint.pipe"));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  std::vector<PrintedJob> jobs = new_jobs();
  ASSERT_EQ(jobs.size(), 2u);
  // The golden table is the same text that other tests use; the closing line end is added because
  // the printout carries it and the golden text does not.
  const std::string printout = golden("table_1600_25_100_20") + line_end;
  // This checks the expected text itself, so that the comparisons below are known to cover the
  // form feed and the bytes that close the printout.
  EXPECT_TRUE(printout.ends_with("\r\n\f\b \r\r\n"));
  for (const PrintedJob& job : jobs) {
    EXPECT_EQ(job.queue, "raw");
    EXPECT_EQ(job.document, printout);
    EXPECT_EQ(job.title, "C-100x50x20x2.3");
  }
}

TEST_F(PrintingTest, ADriverQueueReceivesEachTableTypesetAsPdf) {
  ProgramResult result = print_on("office", print_111_rows + "\n1\n5000\n400\n\n4\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  std::vector<PrintedJob> jobs = new_jobs();
  ASSERT_EQ(jobs.size(), 2u);
  // The expected pages come from the golden printout, converted to UTF-8 and put through the same
  // text_lines() as the text of the PDF. The two can then be compared although one is laid out by
  // blanks and the other by positions on a sheet.
  const std::vector<std::vector<std::string>> table =
      text_lines(utf8_of(golden("table_1600_25_5000_400")));
  // Three pages are required of the expectation first; it is the number pdfinfo must report for
  // the PDF below.
  ASSERT_EQ(table.size(), 3u);
  for (const PrintedJob& job : jobs) {
    ASSERT_TRUE(job.document.starts_with("%PDF-"));
    const std::string info = poppler("pdfinfo", job.document);
    EXPECT_EQ(pdf_info(info, "Pages"), "3");
    EXPECT_EQ(pdf_info(info, "Page size"), "612 x 792 pts (letter)");  // the queue's default
    EXPECT_EQ(fonts_not_embedded(poppler("pdffonts", job.document)), std::vector<std::string>{});
    EXPECT_EQ(text_lines(poppler("pdftotext", job.document, {"-layout"})), table);
    EXPECT_EQ(job.title, "H-300x150");
  }
}

TEST_F(PrintingTest, TheCommandLinesTableIsWhatThePrinterReceivesAndItsPdfThePrintout) {
  // The dialog prints first, so its job is jobs[0] and the command line's is jobs[1]. The command
  // below has the same slope, section values and name, which is why the two must agree byte for
  // byte.
  print_on("raw", print_111_rows + "\n4\n");
  const Arguments table = {"table", "--slope", "25", "--ix", "5000", "--zx", "400", "--name", "H-300x150"};
  // Each call copies the common arguments and adds its own, so one command's options never reach
  // the next.
  auto command = [&](Arguments more) {
    Arguments arguments = table;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return run_program({.environment = server_->environment("raw"), .arguments = arguments});
  };
  // The report goes to standard output and makes no job, which is why two jobs are expected below
  // and not three.
  ProgramResult report = command({"--format", "report"});
  ProgramResult printed = command({"--print"});
  EXPECT_EQ(printed.out, "");
  EXPECT_EQ(printed.err, "");
  EXPECT_EQ(printed.exit_status, 0);
  std::vector<PrintedJob> jobs = new_jobs();
  ASSERT_EQ(jobs.size(), 2u);
  // Three ways to the same bytes are tied together here: the report on standard output, the
  // dialog's printout and the job of --print.
  EXPECT_EQ(report.out, jobs[0].document);  // the dialog's printout
  EXPECT_EQ(jobs[1].document, jobs[0].document);
  EXPECT_EQ(jobs[1].title, "H-300x150");

  // With -o the table goes to a PDF file and not to a queue. No queue is asked for its media, so
  // the paper is named on the command line, and the text must be that of the report.
  const std::string pdf_file = server_->scratch("table.pdf");
  ProgramResult typeset = command({"-o", pdf_file, "--paper", "letter"});
  EXPECT_EQ(typeset.exit_status, 0);
  const std::string pdf = contents_of(pdf_file);
  ASSERT_TRUE(pdf.starts_with("%PDF-"));
  EXPECT_EQ(pdf_info(poppler("pdfinfo", pdf), "Page size"), "612 x 792 pts (letter)");
  EXPECT_EQ(text_lines(poppler("pdftotext", pdf, {"-layout"})), text_lines(utf8_of(report.out)));
}

TEST_F(PrintingTest, ExtensionCharactersOfTheSectionNamePrintAsThemselves) {
  // ① and ㈱ are NEC extensions, 髙 an IBM extension; IPAGothic has no ∑ (another NEC
  // extension), which is set in a font that has it.
  print_on("office", "1\n1\n\x87\x40\x87\x8a\xfb\xfc\x87\x94\x87\x94\n25\n100\n20\n\n4\n");
  // Five two-byte characters were typed as the name. They are checked twice, by two routes: in the
  // text drawn from the PDF and in the title of the job.
  std::vector<PrintedJob> jobs = new_jobs();
  ASSERT_EQ(jobs.size(), 1u);
  const std::string text = poppler("pdftotext", jobs[0].document, {"-layout"});
  EXPECT_NE(text.find(utf8_of("はりの種類：") + u8(u8"①㈱髙")), std::string::npos) << text;
  // ∑ stands narrower in the middle of its two columns, so it extracts with blanks around it.
  EXPECT_EQ(count_of(text, u8(u8"∑")), 2u);
  // The title is compared whole and in order. It never passes through the fonts, so ∑ needs no
  // special care here as it does in the page's text.
  EXPECT_EQ(jobs[0].title, u8(u8"①㈱髙∑∑"));
}

TEST_F(PrintingTest, PurlinPrintChoosesTheFormatForARun) {
  // Each queue is given the format opposite to the one it gets by itself: the raw queue a PDF, the
  // driver queue the printer's bytes.
  print_on("raw", print_answers + "\n4\n", {{"PURLIN_PRINT", "pdf"}});
  print_on("office", print_answers + "\n4\n", {{"PURLIN_PRINT", "raw"}});
  std::vector<PrintedJob> jobs = new_jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(pdf_info(poppler("pdfinfo", jobs[0].document), "Page size"),
            "595.276 x 841.89 pts (A4)");  // a raw queue names no media
  // The driver queue receives exactly what a raw queue receives unasked, with no typesetting on
  // the way.
  EXPECT_EQ(jobs[1].document, golden("table_1600_25_100_20") + line_end);
}


// One way for a delivery to fail before the server has a job. The environment is the full setting
// for the run, and the reason is the middle of the notice: it stands between "was not printed: "
// and "; it is kept in ".
struct Undeliverable {
  const char* what;
  Environment environment;
  std::string reason;
  bool kept_as_pdf = false;  // to a driver queue, it was typeset before it was refused
};

TEST_F(PrintingTest, APrintoutThatCannotBeDeliveredIsSaidAndTheDialogGoesOn) {
  Undeliverable cases[] = {
      {"no print server", {{"CUPS_SERVER", server_->scratch("no-server.sock")}},
       "no print server answers at " + server_->scratch("no-server.sock") + " (No such file or directory)"},
      {"an unknown destination", server_->environment("nowhere"),
       "LPDEST environment variable names default destination that does not exist."},
      {"a server address where nothing listens", {{"CUPS_SERVER", "127.0.0.1:1"}},
       "no print server answers at 127.0.0.1 (Connection refused)"},
      {"a destination named by PRINTER that does not exist",
       {{"CUPS_SERVER", server_->socket_path()}, {"HOME", server_->scratch("state")}, {"PRINTER", "nowhere"}},
       "PRINTER environment variable names default destination that does not exist."},
      {"no destination named, and none by default",
       {{"CUPS_SERVER", server_->socket_path()}, {"HOME", server_->scratch("state")}}, "No default destination."},
      {"a queue that rejects jobs", server_->environment("closed"),
       "closed did not take the job (Destination \"closed\" is not accepting jobs.)", true},
      {"a server name no host has", {{"CUPS_SERVER", "no-such-host.invalid"}},
       "no print server answers at no-such-host.invalid (no such host)"},
      // The print system's own word when the connection is made, and then given up.
      {"encryption that a local socket cannot have",
       {{"CUPS_SERVER", server_->socket_path()}, {"LPDEST", "raw"}, {"CUPS_ENCRYPTION", "Required"}},
       "no print server answers at " + server_->socket_path() + " (Encryption is not supported.)"},
      // The print system takes an empty LPDEST as the name it looks for, and passes PRINTER
      // over; so the notice is about LPDEST, not the queue PRINTER names.
      {"an empty LPDEST", {{"CUPS_SERVER", server_->socket_path()}, {"HOME", server_->scratch("state")},
                           {"LPDEST", ""}, {"PRINTER", "raw"}},
       "LPDEST environment variable names default destination that does not exist."},
      // PRINTER=lp stands for no choice at all.
      {"PRINTER=lp, and no destination by default",
       {{"CUPS_SERVER", server_->socket_path()}, {"HOME", server_->scratch("state")}, {"PRINTER", "lp"}},
       "No default destination."},
  };
  // The cases are taken by reference and not const, because each is given its own XDG_DATA_HOME
  // here.
  for (Undeliverable& c : cases) {
    // A new folder for every case, so that exactly one kept file is expected in it and its name
    // can be put into the expected notice.
    TempDir data_home;
    c.environment.push_back({"XDG_DATA_HOME", data_home.path()});
    ProgramResult result = run(print_answers + "\n4\n", c.environment);
    // The dialog's screen must be the same as after a successful printout, and the status 0: in
    // the dialog a failed delivery shows in standard error alone.
    EXPECT_EQ(result.out, print_once_screen()) << c.what;
    EXPECT_EQ(result.exit_status, 0) << c.what;
    const std::vector<std::string> kept = kept_printouts(data_home.path());
    // Fatal, because kept[0] is read next and would not exist otherwise.
    ASSERT_EQ(kept.size(), 1u) << c.what;
    // The form of the kept file shows how far the printout came. The queue that rejects jobs was
    // already known to be a driver queue, so the table was typeset and is compared by its text; in
    // the other cases no queue was reached, and the printer's bytes are kept as they were.
    if (c.kept_as_pdf)
      EXPECT_EQ(text_lines(poppler("pdftotext", contents_of(kept[0]), {"-layout"})),
                text_lines(utf8_of(golden("table_1600_25_100_20"))));
    else
      EXPECT_EQ(contents_of(kept[0]), golden("table_1600_25_100_20") + line_end) << c.what;
    // The whole of standard error is compared, so a second notice or a stray message of the print
    // library fails the test as well.
    EXPECT_EQ(result.err, "purlin: the printout was not printed: " + c.reason + "; it is kept in " +
                              kept[0] + "\n");
  }
  EXPECT_TRUE(new_jobs().empty());
}

TEST_F(PrintingTest, WithoutAJapaneseFontTheTableIsNotPrintedAsEmptyBoxes) {
  // No fonts at all, and fonts without Japanese.
  for (const char* folder : {"/nonexistent", "/usr/share/fonts/truetype/dejavu"}) {
    // The file is rewritten for each folder, and the program is pointed to it by FONTCONFIG_FILE.
    // The configuration names one font folder and a cache in the scratch folder, so the fonts
    // installed elsewhere on the machine do not come into play.
    const std::string config = server_->scratch("fonts.conf");
    FILE* out = std::fopen(config.c_str(), "w");
    std::fputs(("<fontconfig><dir>" + std::string(folder) + "</dir><cachedir>" +
                server_->scratch("font-cache") + "</cachedir></fontconfig>\n").c_str(), out);
    std::fclose(out);
    // The driver queue is used because it needs typesetting; a raw queue takes the printer's bytes
    // and would not need a font.
    ProgramResult result =
        print_on("office", print_answers + "\n4\n", {{"FONTCONFIG_FILE", config}});
    // Not typeset, so kept as the printer's bytes.
    EXPECT_TRUE(result.err.starts_with("purlin: the printout was not printed: no Japanese monospace "
                                       "font is installed (IPAGothic or Noto Sans Mono CJK JP); it "
                                       "is kept in ")) << result.err;
    // The file's ending tells which form was kept, so the random part of the path need not be
    // known.
    EXPECT_TRUE(result.err.ends_with(".prn\n")) << result.err;
    EXPECT_EQ(result.exit_status, 0);
  }
  EXPECT_TRUE(new_jobs().empty());
}

/// Plants a file that is no shared object where a printing module could be looked for.
void plant_broken_module(const std::string& folder) {
  // Folders that are there already are no error, and opening for writing empties an existing file.
  // The function can therefore also replace a module put there earlier, as the test of the
  // installed program does.
  std::filesystem::create_directories(folder);
  FILE* broken = std::fopen((folder + "/purlin-print.so").c_str(), "w");
  std::fputs("not a shared object\n", broken);
  std::fclose(broken);
}

TEST_F(PrintingTest, TheProgramInTheBuildTreeLoadsOnlyTheBuildTreesModule) {
  // Copied into a folder whose parent anyone could write (as /tmp/build's is /tmp), with a
  // module planted beside it and in its parent's lib: neither is looked at.
  const std::string copy = server_->scratch("shared/build/purlin");
  // The folder is made first, since copy_file() does not create the parents of its target.
  std::filesystem::create_directories(server_->scratch("shared/build"));
  std::filesystem::copy_file(program_path(), copy, std::filesystem::copy_options::overwrite_existing);
  plant_broken_module(server_->scratch("shared/lib/purlin"));
  plant_broken_module(server_->scratch("shared/build/lib/purlin"));
  ProgramResult result = run_program({.input = print_answers + "\n4\n",
                                      .environment = server_->environment("raw"),
                                      .program = copy});
  // An empty standard error together with one job shows that the build tree's module was loaded.
  // Had a planted file been tried, the load would have failed and a notice would stand here.
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(new_jobs().size(), 1u);
}

TEST_F(PrintingTest, AnInstalledProgramWithoutAWorkingPrintingModuleSaysSo) {
  // The installed program copied away from the module installed with it, then given a broken
  // one where it looks: lib/purlin beside its own folder.
  const std::string lone = installed_program_alone(server_->scratch("alone"));
  // The same session is run three times while the module's place changes between the runs: nothing
  // there, then a shared object without the entries, then a file that is no shared object. Each
  // state has its own message.
  auto print_alone = [&] {
    return run_program({.input = print_answers + "\n4\n",
                        .environment = server_->environment("raw"),
                        .program = lone});
  };
  ProgramResult without = print_alone();
  EXPECT_EQ(without.out, print_once_screen());
  EXPECT_TRUE(without.err.starts_with("purlin: the printout was not printed: the printing module " +
                                      server_->scratch("alone/bin/../lib/purlin/purlin-print.so") +
                                      " is not installed; it is kept in ")) << without.err;
  EXPECT_EQ(without.exit_status, 0);
  // A chart, and a table typeset as a PDF file, need the module as well.
  for (const char* file : {"c.svg", "t.pdf"}) {
    const std::string path = server_->scratch(file);
    Arguments arguments = {file[0] == 'c' ? "chart" : "table", "--slope", "25", "--ix", "100", "--zx", "20", "-o", path};
    ProgramResult drawn = run_program({.program = lone, .arguments = arguments});
    EXPECT_EQ(drawn.err, std::string(file[0] == 'c' ? "purlin: the chart could not be drawn: "
                                                    : "purlin: the table could not be made: ") +
                             "the printing module " + server_->scratch("alone/bin/../lib/purlin/purlin-print.so") +
                             " is not installed\n");
    EXPECT_EQ(drawn.exit_status, 1);
    // A failed command must not leave an empty or partial file under the name the user gave.
    EXPECT_FALSE(std::filesystem::exists(path));
  }

  // A shared object that loads, and is no printing module.
  std::filesystem::create_directories(server_->scratch("alone/lib/purlin"));
  // This gets past the loading and fails at the lookup of the entries, so the message names the
  // entries and not the loader's error.
  std::filesystem::copy_file(PURLIN_NOT_A_PRINT_MODULE, server_->scratch("alone/lib/purlin/purlin-print.so"),
                             std::filesystem::copy_options::overwrite_existing);
  ProgramResult without_entries = print_alone();
  EXPECT_TRUE(without_entries.err.starts_with(
      "purlin: the printout was not printed: the printing module " +
      server_->scratch("alone/bin/../lib/purlin/purlin-print.so") +
      " has not the entries purlin_print_job, purlin_typeset_job, purlin_draw_chart, purlin_typeset_document and purlin_write_workbook; it is kept in "))
      << without_entries.err;

  // Overwrites the shared object copied above, so that now the loading itself fails.
  plant_broken_module(server_->scratch("alone/lib/purlin"));
  ProgramResult with_broken = print_alone();
  // Just the beginning is compared, because the loader's own words follow. The count of line ends
  // below then shows that those words were kept within one line.
  EXPECT_TRUE(with_broken.err.starts_with(
      "purlin: the printout was not printed: the printing module could not be loaded: "))
      << with_broken.err;
  EXPECT_EQ(count_of(with_broken.err, "\n"), 1u);
  EXPECT_EQ(with_broken.exit_status, 0);
  EXPECT_TRUE(new_jobs().empty());
}

TEST_F(PrintingTest, AServerThatNeverAnswersIsGivenUpInBoundedTime) {
  const std::string path = server_->scratch("silent.sock");
  int silent = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // One byte is held back and the structure was zeroed, so the path is always ended by a NUL, even
  // if it had to be cut.
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The system completes connections to a listening socket by itself, up to the backlog, without
  // any accept(). The program thus connects and sends its request, and then waits for an answer
  // that does not come.
  ASSERT_EQ(listen(silent, 16), 0);  // connections are taken, and never answered
  timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  ProgramResult result = run(print_answers + "\n4\n", {{"CUPS_SERVER", path}, {"LPDEST", "raw"},
                                                     {"PURLIN_PRINT_TIMEOUT", "2"}});
  clock_gettime(CLOCK_MONOTONIC, &end);
  // The socket stays open until the program has ended. Closed earlier, it would turn the silence
  // into a refused or broken connection, which has another message.
  close(silent);
  EXPECT_FALSE(result.timed_out);
  // Whole seconds are subtracted, so the result can differ from the true time by almost one: 1.9
  // seconds may count as 1 or 2. The lower limit leaves that room below the bound of 2 seconds,
  // and the upper one leaves time to keep the printout and finish the dialog.
  EXPECT_GE(end.tv_sec - start.tv_sec, 1);  // the bound was waited for, not skipped
  EXPECT_LT(end.tv_sec - start.tv_sec, 8);
  EXPECT_EQ(result.out, print_once_screen());
  EXPECT_TRUE(result.err.starts_with(
      "purlin: the printout was not printed: the print server did not answer in time; it is kept in "))
      << result.err;
  EXPECT_EQ(result.exit_status, 0);
}

// The table of cases is written before any proxy exists, so it says PROXY where the socket's path
// belongs. The first such word is replaced; a reason without it comes back unchanged.
std::string with_proxy_path(std::string reason, const std::string& path) {
  if (const size_t at = reason.find("PROXY"); at != std::string::npos) reason.replace(at, 5, path);
  return reason;
}

// The system names a cut connection by timing alone: EPIPE when the proxy had read all we sent
// before it closed, ECONNRESET when bytes of ours were still unread. Either is the truth.
std::vector<std::string> as_a_cut_is_said(const std::string& reason) {
  // A reason with the mark gives two candidates, one without it a single candidate, so the caller
  // can loop over the result in either case. Each replacement works on its own copy, so the second
  // still finds the five characters of "(CUT)" at the same place.
  const size_t at = reason.find("(CUT)");
  if (at == std::string::npos) return {reason};
  std::string broken = reason;
  std::string reset = reason;
  return {broken.replace(at, 5, "(Broken pipe)"), reset.replace(at, 5, "(Connection reset by peer)")};
}

// A job the server was sent whole may be printed by the time it is cancelled: the server then
// says so, and the notice with it.
std::vector<std::string> as_a_cancel_is_said(const std::string& reason) {
  // Only the clause about the cancelling is exchanged; what stands before it, the cause of the
  // failure, stays the same in both candidates. A reason that mentions no cancelling is returned
  // alone.
  const std::string cancelled = "job N was cancelled at the print server";
  const size_t at = reason.find(cancelled);
  if (at == std::string::npos) return {reason};
  std::string completed = reason;
  return {reason, completed.replace(at, cancelled.size(),
                                    "job N could not be cancelled at the print server (Job #N is already "
                                    "completed - can't cancel.)")};
}

/// `text` with the number of every job it names made N.
std::string jobs_unnumbered(std::string text) {
  // Job numbers go on counting through the whole suite and cannot be written into the expected
  // texts. "job 17 was cancelled" becomes "job N was cancelled" and "Job #17 is" becomes "Job #N
  // is", while "the job without" is left alone because no digit follows. The expression is built
  // once and kept for later calls.
  static const std::regex number("(job |Job #)[0-9]+");
  return std::regex_replace(text, number, "$1N");
}

// One disturbance made by the proxy and the notice it must lead to. The queue decides the form of
// the printout, and the flag at the end says in which form it must be kept.
struct ServerFault {
  const char* what;
  const char* queue;
  ProxyFault fault;
  std::string reason;  // what the notice says happened
  bool kept_as_pdf;
};

TEST_F(PrintingTest, EveryFaultOfTheServerKeepsThePrintoutAndSaysSoOnce) {
  using Kind = ProxyFault::Kind;
  // Kept as text because it is passed on in the environment; the time check below turns it into a
  // number.
  const std::string timeout = "3";
  // The reasons follow the order of a delivery: looking up the destination, asking about the
  // queue, making the job, sending the document, asking whether the job is whole. The clause about
  // cancelling appears where a job had been made and was still the server's to end. It is absent
  // before that point, and also for the aborted job, which the server had ended itself.
  const ServerFault cases[] = {
      {"closed before it answered", "raw", {.kind = Kind::close_at_request, .request = 1},
       "the print server at PROXY stopped answering while the destination was looked up (CUT)", false},
      {"an answer that is no HTTP", "raw", {.kind = Kind::garbage_answer, .request = 1},
       "the print server at PROXY stopped answering while the destination was looked up (no answer it could read)", false},
      {"Get-Printer-Attributes fails", "raw", {.kind = Kind::fail_operation, .operation = get_printer_attributes},
       "the print server could not say what raw is (server-error-internal-error)", false},
      {"closed after Create-Job", "raw", {.kind = Kind::close_after_answer, .operation = create_job},
       "the connection to the print server broke during the upload to raw (CUT); job N was cancelled at the print server", false},
      {"cut in the raw document", "raw", {.kind = Kind::cut_in_operation, .operation = send_document, .bytes = 2500},
       "the connection to the print server broke during the upload to raw (CUT); job N was cancelled at the print server", false},
      {"cut in the PDF", "office", {.kind = Kind::cut_in_operation, .operation = send_document, .bytes = 12000},
       "the connection to the print server broke during the upload to office (CUT); job N was cancelled at the print server", true},
      {"Get-Job-Attributes fails", "office", {.kind = Kind::fail_operation, .operation = get_job_attributes},
       "the print server did not say whether office holds the whole job (server-error-internal-error); job N was cancelled at the print server", true},
      {"cut when asked whether it holds the job", "raw",
       {.kind = Kind::cut_in_operation, .operation = get_job_attributes, .bytes = 1},
       "the print server did not say whether raw holds the whole job (CUT); job N was cancelled at the print server", false},
      {"Create-Job refused", "raw", {.kind = Kind::fail_operation, .operation = create_job, .answer_status = 0x0400},
       "raw did not take the job (client-error-bad-request)", false},
      {"the document refused", "office", {.kind = Kind::fail_operation, .operation = send_document},
       "office refused the job (server-error-internal-error); job N was cancelled at the print server", true},
      {"the queue not described", "raw",
       {.kind = Kind::fail_operation, .operation = get_printer_attributes, .from_occurrence = 2},
       "the print server could not describe raw (server-error-internal-error)", false},
      {"the job aborted", "raw",
       {.kind = Kind::fail_operation, .operation = get_job_attributes, .answer_status = 0, .job_state = 8},
       "the print server ended the job (aborted) for raw", false},
      {"the job still incoming", "raw",
       {.kind = Kind::fail_operation, .operation = get_job_attributes, .answer_status = 0, .job_state = 4,
        .job_state_reason = "job-incoming"},
       "the print server holds the job without its whole document for raw; job N was cancelled at the print server", false},
      {"no document in the job", "raw",
       {.kind = Kind::fail_operation, .operation = get_job_attributes, .answer_status = 0, .documents = 0},
       "the print server holds the job without its whole document for raw; job N was cancelled at the print server", false},
      {"less than was sent, and no count of documents", "raw",
       {.kind = Kind::fail_operation, .operation = get_job_attributes, .answer_status = 0, .job_state = 9,
        .k_octets = 2},
       "the print server holds 2 KB of the 3 KB sent for raw; job N was cancelled at the print server", false},
      {"less of the document than was sent", "raw",
       {.kind = Kind::fail_operation, .operation = get_job_attributes, .answer_status = 0, .job_state = 9,
        .documents = 1, .k_octets = 1},
       "the print server holds 1 KB of the 3 KB sent for raw; job N was cancelled at the print server", false},
      {"the destination's first description fails", "raw",
       {.kind = Kind::fail_operation, .operation = get_printer_attributes, .to_occurrence = 1},
       "the print server did not describe raw when the print system asked", false},
      {"closed when asked about the queue", "raw", {.kind = Kind::close_at_request, .request = 2},
       "the print server stopped answering when asked about raw (CUT)", false},
      {"a trickling answer", "raw", {.kind = Kind::trickle, .seconds = 0.2},
       "the print server did not answer in time", false},
      {"a trickling answer to the PDF", "office", {.kind = Kind::trickle, .operation = send_document, .seconds = 0.2},
       "the print server did not answer in time; job N was cancelled at the print server", true},
      {"an answer trickling too fast to look up", "raw", {.kind = Kind::trickle, .seconds = 0.05},
       "the print server did not finish taking the printout within 3 seconds", false},
      {"the document's answer trickling too fast to look up", "raw",
       {.kind = Kind::trickle, .operation = send_document, .seconds = 0.05},
       "the print server did not finish taking the printout within 3 seconds; job N was cancelled at the print server",
       false},
      {"an answer just past the bound", "raw", {.kind = Kind::delay_first_answer, .seconds = 4},
       "the print server did not answer in time", false},
      {"Create-Job answered without a job id", "raw",
       {.kind = Kind::fail_operation, .operation = create_job, .answer_status = 0},
       "raw did not take the job (the print server gave it no job id)", false},
      {"Create-Job answered with job id 0", "raw",
       {.kind = Kind::fail_operation, .operation = create_job, .answer_status = 0, .job_id = 0},
       "raw did not take the job (the print server gave it no job id)", false},
      {"Create-Job refused without a word", "raw",
       {.kind = Kind::fail_operation, .operation = create_job, .answer_status = 0x0400, .status_message = ""},
       "raw did not take the job (client-error-bad-request)", false},
      {"cut in Create-Job", "raw", {.kind = Kind::cut_in_operation, .operation = create_job, .bytes = 1},
       "the print server stopped answering when the job was made (CUT)", false},
      {"Create-Job given an HTTP error", "raw",
       {.kind = Kind::fail_operation, .operation = create_job, .http_status = 500},
       "the print server stopped answering when the job was made (Internal Server Error)", false},
      {"the lookup forbidden", "raw", {.kind = Kind::fail_operation, .operation = get_printer_attributes, .http_status = 403},
       "the print server at PROXY stopped answering while the destination was looked up (Forbidden)", false},
      {"the lookup not found", "raw", {.kind = Kind::fail_operation, .operation = get_printer_attributes, .http_status = 404},
       "the print server at PROXY stopped answering while the destination was looked up (Not Found)", false},
      {"the lookup unauthorized", "raw", {.kind = Kind::fail_operation, .operation = get_printer_attributes, .http_status = 401},
       "the print server at PROXY stopped answering while the destination was looked up (Unauthorized)", false},
      {"Get-Job-Attributes forbidden", "raw",
       {.kind = Kind::fail_operation, .operation = get_job_attributes, .http_status = 403},
       "the print server did not say whether raw holds the whole job (Forbidden); job N was cancelled at the print server", false},
      {"the raw document refused while it is sent", "raw",
       {.kind = Kind::continue_then_refuse, .operation = send_document, .http_status = 413},
       "the connection to the print server broke during the upload to raw (Request Entity Too Large); job N was cancelled at the print server", false},
      {"the PDF refused while it is sent", "office",
       {.kind = Kind::continue_then_refuse, .operation = send_document, .http_status = 413},
       "the connection to the print server broke during the upload to office (Request Entity Too Large); job N was cancelled at the print server", true},
      {"the raw document meets a closed connection", "raw",
       {.kind = Kind::continue_then_close, .operation = send_document},
       "the connection to the print server broke during the upload to raw (CUT); job N was cancelled at the print server", false},
      {"a queue described without an address", "raw",
       {.kind = Kind::fail_operation, .operation = get_printer_attributes, .to_occurrence = 1, .answer_status = 0,
        .printer = {{0x42, "printer-name", "raw"}}},
       "the print server gave no address for raw", false},
      // A hostile server's words and names reach the terminal with their control characters
      // escaped: no retitled window (OSC), no forged line, no C1 control sequence introducer.
      {"Create-Job refused with control characters in its words", "raw",
       {.kind = Kind::fail_operation, .operation = create_job, .answer_status = 0x0400,
        .status_message = "\x1b]0;owned\x07ok\r\npurlin: printed\x9b" "2J"},
       "raw did not take the job (\\e]0;owned\\x07ok\\r\\npurlin: printed\\x9b" "2J)", false},
      {"a queue named with control characters", "raw",
       {.kind = Kind::fail_operation, .operation = get_printer_attributes, .to_occurrence = 1, .answer_status = 0,
        .printer = {{0x42, "printer-name", "r\x1b[2Jaw\x7f"}}},
       "the print server gave no address for r\\e[2Jaw\\x7f", false},
      {"closed when asked about the destination LPDEST names", "nowhere", {.kind = Kind::close_at_request, .request = 2},
       "the print server stopped answering when asked about nowhere (CUT)", false},
  };
  const std::string printout = golden("table_1600_25_100_20") + line_end;
  for (const ServerFault& c : cases) {
    // The proxy lives for one round and stands between the program and the real server. It is
    // destroyed at the end of the round, before the next one takes the same socket path.
    PrintProxy proxy(server_->socket_path(), server_->scratch("proxy.sock"), c.fault);
    TempDir data_home;
    Environment environment = server_->environment(c.queue);
    // The first entry of the server's environment must be the one that names its address; it is
    // replaced so that the program talks to the proxy. If the order in PrintServer's list changes,
    // this line and its like in the later tests must change too.
    environment[0].second = proxy.socket_path();
    environment.push_back({"XDG_DATA_HOME", data_home.path()});
    environment.push_back({"PURLIN_PRINT_TIMEOUT", timeout});
    timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    ProgramResult result = run(print_answers + "\n4\n", environment);
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double seconds = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    EXPECT_EQ(result.out, print_once_screen()) << c.what;
    EXPECT_EQ(result.exit_status, 0) << c.what;
    // With a bound of 3 seconds the run must end within 4.5. The margin covers the cancelling, the
    // keeping of the file and the rest of the dialog, so a failure may not cost a second full
    // wait.
    EXPECT_LT(seconds, std::stod(timeout) + 1.5) << c.what;
    const std::vector<std::string> kept = kept_printouts(data_home.path());
    ASSERT_EQ(kept.size(), 1u) << c.what << ": " << result.err;
    // The notices that would be true for this case: up to two words for the cut times up to two
    // endings for the cancelling, so between one and four texts.
    std::vector<std::string> said;
    for (const std::string& reason : as_a_cut_is_said(with_proxy_path(c.reason, proxy.socket_path())))
      for (const std::string& cancel : as_a_cancel_is_said(reason))
        said.push_back("purlin: the printout was not printed: " + cancel + "; it is kept in " + kept[0] + "\n");
    // Standard error must equal one candidate as a whole, which also shows that the failure was
    // said once and not again by a later step.
    EXPECT_TRUE(std::ranges::find(said, jobs_unnumbered(result.err)) != said.end()) << c.what << ": " << result.err;
    // A row per case for whoever reads the test's output. The notice's own line end is taken off
    // so that the row stays on one line.
    std::printf("| %s | %s | %.2f s |\n", c.what, result.err.substr(0, result.err.size() - 1).c_str(), seconds);
    // The raw queue's printout is kept as the bytes that were to be sent and must match them
    // exactly. A typeset one is compared by its text, since that is what the golden table can
    // vouch for.
    if (c.kept_as_pdf) {
      EXPECT_TRUE(kept[0].ends_with(".pdf")) << c.what;
      EXPECT_EQ(text_lines(poppler("pdftotext", contents_of(kept[0]), {"-layout"})),
                text_lines(utf8_of(golden("table_1600_25_100_20"))))
          << c.what;
    } else {
      EXPECT_TRUE(kept[0].ends_with(".prn")) << c.what;
      EXPECT_EQ(contents_of(kept[0]), printout) << c.what;
    }
  }
}

/// The server's confirmation, sent in time, counts when the program is slow to look at it (held
/// here in its first wait for the delivering process, past the whole bound): the printout is
/// printed once, and neither kept nor said to be unprinted.
TEST_F(PrintingTest, AConfirmationSentInTimeCountsHoweverLateItIsLookedAt) {
  TempDir data_home;
  Environment environment = server_->environment("raw");
  environment.push_back({"XDG_DATA_HOME", data_home.path()});
  environment.push_back({"PURLIN_PRINT_TIMEOUT", "2"});
  // The injected sleep lasts 4 seconds against a bound of 2. By the time the program looks, its
  // time is up, but the confirmation is already waiting in the pipe and must be read before the
  // delivery is judged.
  ProgramResult result = run_program({.environment = environment,
                                      .arguments = with(small_table, {"--print"}),
                                      .failing_calls = "poll@pipe:1:sleep4"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  // A kept file here would mean that the program called a delivered printout undelivered, and the
  // user would print it twice.
  EXPECT_EQ(kept_printouts(data_home.path()).size(), 0u);
  const std::vector<PrintedJob> jobs = new_jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].document, run_program({.arguments = small_report}).out);
}

/// A job the server was left holding in part, its document stalled on the way, is cancelled
/// there, whether the delivery was given up at its bound or at a signal, and the notice says so.
TEST_F(PrintingTest, AJobSentInPartIsCancelledAtTheServerAndTheNoticeSaysSo) {
  // Signal 0 sends none, so the first case ends at its bound of 2 seconds. In the second the bound
  // is 30 seconds and the signal comes after one, so the signal must be what ends it. An exit
  // status of 1000 plus the number stands for a program ended by that signal.
  const struct {
    const char* what;
    int signal;
    const char* timeout;
    int exit_status;
    std::string reason;
  } cases[] = {
      {"given up at its bound", 0, "2", 1, "the print server did not answer in time"},
      {"stopped by a signal", SIGTERM, "30", 1000 + SIGTERM, "the program was stopped by SIGTERM"},
  };
  for (const auto& c : cases) {
    // The document stops after 1500 bytes. By then the job exists at the server without its whole
    // content, which is the state that has to be cleared up.
    PrintProxy proxy(server_->socket_path(), server_->scratch("proxy.sock"),
                     {.kind = ProxyFault::Kind::stall_in_operation, .operation = send_document, .bytes = 1500});
    TempDir data_home;
    // Each case takes its own mark. new_jobs() would count from the start of the test and return
    // the first case's job again in the second.
    const int before = server_->last_job_id();
    ProgramResult result = run_program({.environment = {{"CUPS_SERVER", proxy.socket_path()},
                                                        {"PRINTER", "raw"},
                                                        {"XDG_DATA_HOME", data_home.path()},
                                                        {"PURLIN_PRINT_TIMEOUT", c.timeout}},
                                        .arguments = with(small_table, {"--print"}),
                                        .signal = c.signal,
                                        .signal_after_ms = 1000});
    EXPECT_EQ(result.exit_status, c.exit_status) << c.what;
    const std::vector<std::string> kept = kept_printouts(data_home.path());
    ASSERT_EQ(kept.size(), 1u) << c.what << ": " << result.err;
    EXPECT_EQ(jobs_unnumbered(result.err), "purlin: the printout was not printed: " + c.reason +
                                               "; job N was cancelled at the print server; it is kept in " +
                                               kept[0] + "\n")
        << c.what;
    const std::vector<PrintedJob> jobs = server_->jobs_after(before);
    ASSERT_EQ(jobs.size(), 1u) << c.what;
    // The server itself is asked as well, since the notice alone would not prove that the
    // cancelling took effect.
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_CANCELED) << c.what;
    // The comparison above made every job number N, so the real number is checked here: the notice
    // must name the very job the server holds as cancelled.
    EXPECT_NE(result.err.find("job " + std::to_string(jobs[0].id) + " was"), std::string::npos) << c.what;
  }
}

/// The first description of a queue, as a server may give it: the queue's name and little more.
ProxyFault first_description(std::vector<ProxyFault::Attribute> printer) {
  // The operation is answered with status 0, so this is a successful answer of the given
  // attributes and not a failure. It is limited to the first occurrence: later questions about the
  // queue get the real server's answer.
  return {.kind = ProxyFault::Kind::fail_operation, .operation = get_printer_attributes, .to_occurrence = 1,
          .answer_status = 0, .printer = std::move(printer)};
}

TEST_F(PrintingTest, AServerThatSaysLessOfTheQueueOrTheJobIsStillPrintedTo) {
  // The counterpart of the failures above: answers that leave something out but do not contradict
  // the printout. Each must end in one job, no notice and no kept file.
  const struct {
    const char* what;
    ProxyFault fault;
    bool as_pdf;
  } cases[] = {
      // A queue that does not say it is raw is fed as a driver queue.
      {"no make and model", first_description({{0x42, "printer-name", "raw"},
                                               {0x45, "printer-uri-supported", "ipp://localhost/printers/raw"}}),
       true},
      // Reached by its device's address alone.
      {"no printer URI", first_description({{0x42, "printer-name", "raw"},
                                            {0x45, "device-uri", "ipp://localhost/printers/raw"},
                                            {0x41, "printer-make-and-model", "Local Raw Printer"}}),
       false},
      // A job held, and its size not said: nothing says it is short.
      {"no size of the job", {.kind = ProxyFault::Kind::fail_operation, .operation = get_job_attributes,
                              .answer_status = 0, .job_state = 9, .documents = 1},
       false},
  };
  for (const auto& c : cases) {
    PrintProxy proxy(server_->socket_path(), server_->scratch("proxy.sock"), c.fault);
    TempDir data_home;
    Environment environment = server_->environment("raw");
    environment[0].second = proxy.socket_path();
    environment.push_back({"XDG_DATA_HOME", data_home.path()});
    ProgramResult result = run(print_answers + "\n4\n", environment);
    EXPECT_EQ(result.out, print_once_screen()) << c.what;
    EXPECT_EQ(result.err, "") << c.what;
    EXPECT_EQ(result.exit_status, 0) << c.what;
    EXPECT_TRUE(kept_printouts(data_home.path()).empty()) << c.what;
    std::vector<PrintedJob> jobs = new_jobs();
    // Moves the mark past this case's job, so that the next case again expects exactly one.
    first_job_ = server_->last_job_id();
    ASSERT_EQ(jobs.size(), 1u) << c.what;
    EXPECT_EQ(jobs[0].queue, "raw");
    // The missing make and model shows in the document alone: the job still lands in the queue
    // named raw, but as a typeset PDF.
    if (c.as_pdf)
      EXPECT_EQ(text_lines(poppler("pdftotext", jobs[0].document, {"-layout"})),
                text_lines(utf8_of(golden("table_1600_25_100_20")))) << c.what;
    else
      EXPECT_EQ(jobs[0].document, golden("table_1600_25_100_20") + line_end) << c.what;
  }
}

/// A connection the system refuses is named by the system's own word for it.
TEST_F(PrintingTest, AConnectionThatCannotBeMadeIsNamedByTheSystem) {
  // The address is the one where nothing listens, which by itself gives "Connection refused". The
  // injected failures take the place of that error, so the notice shows that the word comes from
  // the call that failed and is not a fixed text.
  const struct {
    const char* calls;
    const char* why;
  } cases[] = {
      // The program's own second try fails as the print system's did.
      {"socket:2:EMFILE,socket:1:EMFILE", "Too many open files"},
      // Its wait for the connection, after the print system's, comes to nothing.
      {"poll:2:EINTR", "Connection timed out"},
  };
  for (const auto& c : cases) {
    TempDir data_home;
    ProgramResult result = run_program(
        {.environment = {{"CUPS_SERVER", "127.0.0.1:1"}, {"XDG_DATA_HOME", data_home.path()}},
         .arguments = {"table", "--slope", "25", "--ix", "100", "--zx", "20", "--print"},
         .failing_calls = c.calls});
    const std::vector<std::string> kept = kept_printouts(data_home.path());
    ASSERT_EQ(kept.size(), 1u) << c.calls << ": " << result.err;
    EXPECT_EQ(result.err, "purlin: the printout was not printed: no print server answers at 127.0.0.1 (" +
                              std::string(c.why) + "); it is kept in " + kept[0] + "\n") << c.calls;
    // On the command line an undelivered printout makes the status 1; in the dialog it stays 0.
    EXPECT_EQ(result.exit_status, 1) << c.calls;
  }
}

TEST_F(PrintingTest, AnAnswerJustInsideTheBoundIsWaitedFor) {
  // The answer takes 2.5 seconds and the bound is 4, so a program that gave up early, or counted
  // the bound from the wrong moment, would show up here.
  PrintProxy proxy(server_->socket_path(), server_->scratch("proxy.sock"),
                   {.kind = ProxyFault::Kind::delay_first_answer, .seconds = 2.5});
  TempDir data_home;
  Environment environment = server_->environment("raw");
  environment[0].second = proxy.socket_path();
  environment.push_back({"XDG_DATA_HOME", data_home.path()});
  environment.push_back({"PURLIN_PRINT_TIMEOUT", "4"});
  ProgramResult result = run(print_answers + "\n4\n", environment);
  EXPECT_EQ(result.out, print_once_screen());
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(kept_printouts(data_home.path()).empty());
  std::vector<PrintedJob> jobs = new_jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].document, golden("table_1600_25_100_20") + line_end);
  // At a terminal the wait is shown, and erased when it is over.
  ProgramResult at_terminal = run_program({.input = print_answers + "\n4\n", .terminal = true,
                                           .stderr_terminal = true, .environment = environment});
  // The carriage return goes back to the start of the line and the escape sequence erases it to
  // its end, so nothing of the message stays on the screen. The second count shows that no other
  // notice was written.
  EXPECT_EQ(count_of(at_terminal.out, "purlin: waiting for the print server ...\r\x1b[K"), 1u) << at_terminal.out;
  EXPECT_EQ(count_of(at_terminal.out, "purlin:"), 1u) << at_terminal.out;
}

TEST_F(PrintingTest, APrintoutWithNothingInItIsNotSent) {
  // The input ends at the paper's pause: the printer was opened and is closed unwritten.
  TempDir data_home;
  Environment environment = server_->environment("raw");
  environment.push_back({"XDG_DATA_HOME", data_home.path()});
  // print_answers stops short of the line that would pass the pause. The program ends with the
  // end-of-file report while the printer is open, and that must leave neither a job nor a kept
  // file.
  ProgramResult result = run(print_answers, environment);
  EXPECT_EQ(result.err, eof_report);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(new_jobs().empty());
  EXPECT_TRUE(kept_printouts(data_home.path()).empty());
}

TEST_F(PrintingTest, TheCommandLinesPrintoutIsKeptTooAndTheStatusSaysItWasNotPrinted) {
  TempDir data_home;
  ProgramResult result = run_program(
      {.environment = {{"CUPS_SERVER", server_->scratch("no-server.sock")}, {"XDG_DATA_HOME", data_home.path()}},
       .arguments = {"table", "--slope", "25", "--ix", "100", "--zx", "20", "--name", "C-100x50x20x2.3", "--print"}});
  const std::vector<std::string> kept = kept_printouts(data_home.path());
  ASSERT_EQ(kept.size(), 1u) << result.err;
  EXPECT_EQ(contents_of(kept[0]), golden("table_1600_25_100_20") + line_end);
  EXPECT_EQ(result.err, "purlin: the printout was not printed: no print server answers at " +
                            server_->scratch("no-server.sock") + " (No such file or directory); it is kept in " +
                            kept[0] + "\n");
  EXPECT_EQ(result.out, "");
  // The command was asked for nothing but the printout, so its failure is the command's failure
  // even though the table was kept.
  EXPECT_EQ(result.exit_status, 1);
}

TEST_F(PrintingTest, AtATerminalTheNoticeStandsAboveTheNextScreenAndAgainAtTheEnd) {
  TempDir data_home;
  // Both output streams go to the terminal, so the notice is found in result.out among the
  // screens. That makes its place relative to the clear screens testable.
  ProgramResult result = run_program(
      {.input = print_answers + "\n4\n", .terminal = true, .stderr_terminal = true,
       .environment = {{"CUPS_SERVER", server_->scratch("no-server.sock")}, {"XDG_DATA_HOME", data_home.path()}},
       .locale = "C.UTF-8"});
  EXPECT_EQ(result.exit_status, 0);
  const std::vector<std::string> kept = kept_printouts(data_home.path());
  ASSERT_EQ(kept.size(), 1u);
  const std::string notice = "purlin: the printout was not printed: no print server answers at " +
                             server_->scratch("no-server.sock") +
                             " (No such file or directory); it is kept in " + kept[0];
  // Shown after each clear until the menu has been answered, then once more at the very end.
  const std::string clear_home = "\x1b[2J\x1b[H";
  // Two screens begin with the notice and the end repeats it once more, which makes the three of
  // the next line. A fourth would mean it was still shown after the menu had been answered.
  EXPECT_EQ(count_of(result.out, clear_home + notice + "\n"), 2u) << result.out;
  EXPECT_EQ(count_of(result.out, notice), 3u);
  EXPECT_TRUE(result.out.ends_with("Stop - Program terminated.\r\n\r\n" + notice + "\r\n")) << result.out;
  // The last clear screen is looked up, and the notice must begin directly behind it, with nothing
  // written in between.
  const std::size_t menu = result.out.rfind(clear_home);
  EXPECT_EQ(result.out.find(notice, menu), menu + clear_home.size());
}

TEST_F(PrintingTest, APrintoutThatCannotBeKeptEitherIsSaidSo) {
  TempDir home;
  // A plain file stands where the data folder should be. The program cannot make a folder below
  // it, which fails for any user, whereas missing write permission would not stop root.
  home.write_file("file", "");
  ProgramResult result = run(print_answers + "\n4\n", {{"CUPS_SERVER", server_->scratch("no-server.sock")},
                                                        {"XDG_DATA_HOME", home.file("file")}});
  EXPECT_EQ(result.out, print_once_screen());
  EXPECT_EQ(result.exit_status, 0);
  // Both failures are told in one line, first why it was not printed and then why it was not kept,
  // each with the system's own word.
  EXPECT_EQ(result.err, "purlin: the printout was not printed: no print server answers at " +
                            server_->scratch("no-server.sock") +
                            " (No such file or directory); it could not be kept either: the folder " +
                            home.file("file") + "/purlin could not be made (Not a directory)\n");
}

TEST_F(PrintingTest, ThePrinterIsClosedBeforeTheConsoleWhenTheProgramFails) {
  // The section value 1E37 makes the arithmetic overflow while the table is being printed, so the
  // program ends with an error and not through the menu.
  ProgramResult result = print_on("raw", "1\n1\nX\n0\n1E37\n100\n\n");
  EXPECT_EQ(result.exit_status, 132);
  EXPECT_EQ(result.err, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n");
  // The records written before the overflow must still arrive as one job. Were the printer not
  // closed on this way out, they would be lost with the program.
  std::vector<PrintedJob> jobs = new_jobs();
  ASSERT_EQ(jobs.size(), 1u);
  // The printer receives the records the screen would: the screen's transcript of the same
  // session after its clear screen and the line end the clear owed.
  const std::string screen = golden_session("arithmetic_overflow.pipe");
  // The search starts at position 1, so a match at the very beginning of the transcript is passed
  // over and the clear screen before the table is found. What follows it, up to the end of the
  // transcript, is what the job must contain.
  const std::string table_start = clear_screen + line_end;
  EXPECT_EQ(jobs[0].document, screen.substr(screen.find(table_start, 1) + table_start.size()));
}

}  // namespace
}  // namespace purlin::testing
