// The record layer's writing half: the bytes each record becomes, on a device that keeps them.
#include "record/text_unit.h"

#include <gtest/gtest.h>

#include <string>

#include "record/collected_output.h"
#include "support/program_end.h"

namespace purlin {
namespace {

class OutputUnitTest : public ::testing::Test {
 protected:
  // Takes the bytes collected since the previous call, so each expectation covers only the writes
  // made after the one before it.
  std::string written() { return device_.take(); }
  CollectedOutput device_;
  // The unit keeps the address of device_, so device_ must stay declared before it: it is then
  // built first and destroyed last.
  TextUnit unit_{&device_, "CON"};
};

// A record leaves its own line end owed, and the next record's control character decides what
// becomes of it. A blank writes it, "0" writes it and one more, "1" writes it and then the
// new-page bytes, and "+" replaces it with a bare carriage return so that the line is overprinted.
TEST_F(OutputUnitTest, LineStartBytesFollowCarriageControlAndOwedLineEnd) {
  unit_.write_plain({"\x1b", "[2J"});
  EXPECT_EQ(written(), "\x1b[2J");  // nothing owed yet: no line start
  unit_.write_record({text(" a")});
  EXPECT_EQ(written(), "\r\na");
  unit_.write_record({text("0b")});
  EXPECT_EQ(written(), "\r\n\r\nb");
  unit_.write_record({text("1")});
  EXPECT_EQ(written(), "\r\n\f\b \r");
  unit_.write_record({text("+c")});
  EXPECT_EQ(written(), "\rc");
  unit_.finish_line();
  EXPECT_EQ(written(), "\r\n");
  unit_.write_record({text("0d")});  // nothing owed: "0" gives one line end only
  EXPECT_EQ(written(), "\r\nd");
  unit_.finish_line();
  // finish_line has already written and settled d's line end, so the blank control adds none: the
  // single "\r\n" comes from finish_line.
  unit_.write_record({text(" e")});
  EXPECT_EQ(written(), "\r\ne");
}

TEST_F(OutputUnitTest, SkipsFillOnlyBeforeText) {
  // A skip becomes blanks only once text follows it. The 67 columns before "Unit" are filled,
  // while the five after "x" leave no trailing blanks.
  unit_.write_record({text(" "), skip(67), text("Unit:Kg/m2")});
  EXPECT_EQ(written(), std::string(67, ' ') + "Unit:Kg/m2");
  unit_.write_record({text(" x"), skip(5)});
  EXPECT_EQ(written(), "\r\nx");
}

TEST_F(OutputUnitTest, FieldsAreEditedIntoTheRecord) {
  // Numbers are set to the right of their width and text to the left: "  1.00", two skipped
  // columns, "  9247", then "AB  ". The bar makes the trailing blanks of the text field visible.
  unit_.write_record({text(" "), real_field(6, 2), skip(2), integer_field(6), text_field(4),
                      text("|")},
                     {1.0f, 9247, "AB"});
  EXPECT_EQ(written(), "  1.00    9247AB  |");
}

TEST_F(OutputUnitTest, FieldsWithoutValuesAreEditedAsZeroAndBlanks) {
  // No value list is given, so the integer field gives "  0", the real field "  .0" without a
  // digit before the point, and the text field two blanks.
  unit_.write_record({text(" "), integer_field(3), real_field(4, 1), text("|"), text_field(2), text("|")});
  EXPECT_EQ(written(), "  0  .0|  |");
}

TEST_F(OutputUnitTest, OnlyTheLastRecordOfAPromptLayoutLeavesItsLineOpen) {
  unit_.write_record({text(" first"), record_break(), text(" answer: "), no_advance()});
  EXPECT_TRUE(unit_.line_open());
  // Plain output on an open line continues it, and its leading control blank is then printed as
  // text: hence two blanks between "answer:" and "x".
  unit_.write_plain({"x"});
  EXPECT_EQ(written(), "first\r\nanswer:  x");
}

TEST_F(OutputUnitTest, BeforeAReadTheOwedLineEndIsWrittenUnlessAPromptIsOpen) {
  unit_.finish_line_before_read();
  EXPECT_EQ(written(), "");  // nothing owed
  unit_.write_plain({"message"});
  // Unlike finish_line, this writes the owed line end without settling it, which is why the prompt
  // below still starts with "\r\n".
  unit_.finish_line_before_read();
  EXPECT_EQ(written(), "message\r\n");
  unit_.write_record({text(" prompt: "), no_advance()});
  unit_.finish_line_before_read();
  EXPECT_EQ(written(), "\r\nprompt: ");  // the prompt's own record: its line awaits the answer
}

TEST(OutputUnit, AUnitWithoutDeviceWritesNowhere) {
  TextUnit unit(nullptr, "NUL");
  unit.write_record({text(" "), integer_field(3)}, {7});
  unit.finish_line();
  EXPECT_FALSE(unit.line_end_pending());
}

TEST_F(OutputUnitTest, ALayoutEndingInARecordBreakEndsWithAnEmptyRecord) {
  unit_.write_record({text(" x")});
  // The closing break starts a second, empty record. The last "\r\n" is that record's line start,
  // and its own line end is still owed.
  unit_.write_record({text(" heading"), record_break()});
  EXPECT_EQ(written(), "x\r\nheading\r\n");
}

TEST_F(OutputUnitTest, ARecordAfterAPromptContinuesItsLine) {
  unit_.write_record({text(" x")});
  unit_.write_record({text(" prompt: "), no_advance()});
  EXPECT_TRUE(unit_.line_open());
  unit_.write_plain({});  // written whole, its carriage-control blank as text
  unit_.write_plain({" message"});
  EXPECT_EQ(written(), "x\r\nprompt:  \r\n message");
}

TEST_F(OutputUnitTest, PlainItemsBreakAtSeventyNineBytes) {
  // The break is written as soon as the 79th byte is out, even if nothing follows. The 79 b's
  // therefore end in "\r\n", and the next write adds its own line start, leaving an empty line
  // between. The count runs on across items: 40 c's leave room for 39 d's.
  unit_.write_plain({std::string(80, 'a')});
  EXPECT_EQ(written(), std::string(79, 'a') + "\r\na");
  unit_.write_plain({std::string(79, 'b')});
  EXPECT_EQ(written(), "\r\n" + std::string(79, 'b') + "\r\n");
  unit_.write_plain({std::string(40, 'c'), std::string(40, 'd')});
  EXPECT_EQ(written(), "\r\n" + std::string(40, 'c') + std::string(39, 'd') + "\r\nd");
}

TEST_F(OutputUnitTest, ARecordLongerThanTheBufferIsOneLine) {
  unit_.write_record({text(" x")});
  std::string body(139, 'y');
  unit_.write_record({text(" "), text(body)});
  unit_.write_record({text(" z")});
  EXPECT_EQ(written(), "x\r\n" + body + "\r\nz");
  // Its fields are edited in their places, also past the buffer's end.
  unit_.write_record({text(" "), text(std::string(125, 'a')), integer_field(6), skip(2),
                      real_field(6, 2)},
                     {1234567, 1.5f});
  EXPECT_EQ(written(), "\r\n" + std::string(125, 'a') + "******    1.50");
}

TEST(OutputUnit, RecordsWithoutFieldsAreTheSameOnTheShortPath) {
  // The same records through a layout and through write_text (or write_composed), in every
  // line state: the bytes and the state after each must agree.
  struct Record {
    char control;
    std::string text;
    bool prompt;
  };
  // The order matters, since each record starts in the line state its predecessor left: after a
  // prompt, after an empty body, or after a body longer than the buffer.
  const Record records[] = {
      {' ', "a", false}, {'0', "b", false}, {'1', "", false},   {' ', "", false},
      {' ', "p: ", true}, {' ', "after", false}, {'+', "c", false}, {' ', "q: ", true},
      {'0', "", false},  {' ', std::string(139, 'y'), false},   {' ', std::string(131, 'w'), true},
      {'1', "z", false},
  };
  for (bool composed : {false, true}) {
    CollectedOutput by_layout_device, short_device;
    TextUnit by_layout(&by_layout_device, "CON"), short_path(&short_device, "CON");
    for (const Record& r : records) {
      const std::string control(1, r.control);
      if (r.prompt) {
        by_layout.write_record({text(control), text(r.text), no_advance()});
      } else {
        by_layout.write_record({text(control), text(r.text)});
      }
      // Prompts and long texts go through write_text in the composed pass too, so write_composed
      // is tried only on closed records under 80 bytes. Its callback has nothing to fill in here.
      if (composed && !r.prompt && r.text.size() < 80) {
        short_path.write_composed(control + r.text, [](char*) {});
      } else {
        short_path.write_text(r.control, r.text, r.prompt);
      }
      // These are ASSERTs because a difference in bytes or state would carry over into every later
      // record and hide where the two paths first parted.
      ASSERT_EQ(short_device.take(), by_layout_device.take()) << r.control << r.text;
      ASSERT_EQ(short_path.line_end_pending(), by_layout.line_end_pending()) << r.text;
      ASSERT_EQ(short_path.line_open(), by_layout.line_open()) << r.text;
      // Settling the line end here lets the "+" record that follows meet a unit that owes nothing,
      // a state the other records do not give it.
      if (r.text == "after") {
        by_layout.finish_line();
        short_path.finish_line();
      }
    }
  }
}

TEST_F(OutputUnitTest, PendingLineEndIsWrittenButStaysOwed) {
  unit_.write_record({text(" x")});
  // Each call writes "\r\n" again because the debt is kept, and the record " y" writes a third one
  // as its line start.
  unit_.write_pending_line_end();
  unit_.write_pending_line_end();
  unit_.write_record({text(" y")});
  EXPECT_EQ(written(), "x\r\n\r\n\r\ny");
  EXPECT_TRUE(unit_.line_end_pending());
}

/// A device that takes no byte: a full disk, or one that denies access.
class FailingDevice final : public OutputDevice {
 public:
  explicit FailingDevice(WriteOutcome outcome) : outcome_(outcome) {}
  // Gives the same outcome whatever the bytes, so a test sees which writes the unit examines and
  // which it lets pass.
  WriteOutcome write(std::string_view) override { return outcome_; }

 private:
  WriteOutcome outcome_;
};

TEST(OutputUnit, ABodyTheDeviceTakesNoByteOfEndsTheProgram) {
  const std::pair<WriteOutcome, std::string> cases[] = {
      {WriteOutcome::no_space, "\r\nrun-time error F6422: WRITE(PRN)"},
      {WriteOutcome::refused, "\r\nrun-time error F6421: WRITE(PRN)"},
  };
  for (const auto& [outcome, report] : cases) {
    FailingDevice device(outcome);
    TextUnit unit(&device, "PRN");
    // A record without a body writes only line-start bytes, which are not examined.
    unit.write_record({text(" ")});
    // With the first record's line end owed, this one sends "\r\n\f\b \r" to the failing device,
    // and the program must go on. Only the text of the next record ends it.
    unit.write_record({text("1")});
    testing::ProgramEnding end = testing::ending_of([&] { unit.write_record({text(" text")}); });
    EXPECT_TRUE(end.ended);
    EXPECT_EQ(end.status, 1);
    EXPECT_TRUE(end.report.starts_with(report)) << end.report;
  }
}

TEST(OutputUnit, AnyOtherLostWriteIsIgnored) {
  FailingDevice device(WriteOutcome::lost);
  TextUnit unit(&device, "CON");
  unit.write_record({text(" text")});
  // The unit keeps its line state as though the bytes had arrived, so the next record would still
  // begin with a line end.
  EXPECT_TRUE(unit.line_end_pending());
}

}  // namespace
}  // namespace purlin
