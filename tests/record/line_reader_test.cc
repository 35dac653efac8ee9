// The record layer's reading half: answer lines from a device whose every read the test gives,
// and a layout past the capacities of a record.
#include "record/line_reader.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "record/layout.h"
#include "support/program_end.h"

#ifdef PURLIN_COVERAGE
extern "C" void __gcov_dump(void);
#endif

namespace purlin {
namespace {

/// A device that gives the reads it was given, then an end of input for good.
class ScriptedInput final : public InputDevice {
 public:
  /// A read of `bytes`.
  void give(const std::string& bytes) { reads_.push_back({ReadResult::Kind::bytes, bytes}); }
  void give_end() { reads_.push_back({ReadResult::Kind::end_of_input, ""}); }
  ReadResult read(char* buffer, std::size_t capacity) override {
    if (reads_.empty()) return {ReadResult::Kind::end_of_input};
    auto [kind, bytes] = reads_.front();
    reads_.pop_front();
    EXPECT_LE(bytes.size(), capacity);
    bytes.copy(buffer, capacity);
    return {kind, bytes.size()};
  }

 private:
  std::deque<std::pair<ReadResult::Kind, std::string>> reads_;
};

TEST(LineReader, AReadOfNothingAfterTheEndLeavesTheInputEnded) {
  ScriptedInput input;
  input.give_end();
  input.give("");
  LineReader unit(input, "CON");
  EXPECT_EQ(unit.begin_line(), LineStatus::end_of_file);
  testing::ProgramEnding end = testing::ending_of([&] { unit.begin_line(); });
  EXPECT_TRUE(end.ended);
  EXPECT_TRUE(end.report.starts_with("\r\nrun-time error F6501: READ(CON)")) << end.report;
}

TEST(LineReader, ALongLineWhoseRestNeverComesIsSkippedToTheEnd) {
  ScriptedInput input;
  input.give(std::string(record_byte_capacity, 'x'));
  input.give_end();
  LineReader unit(input, "CON");
  ASSERT_EQ(unit.begin_line(), LineStatus::ok);
  EXPECT_EQ(unit.line_prefix(), std::string(record_byte_capacity, 'x'));
  EXPECT_TRUE(unit.skip_line(0));
  EXPECT_EQ(unit.begin_line(), LineStatus::end_of_file);
}

#ifdef PURLIN_COVERAGE
/// A coverage build writes its counters only at a normal exit; an abort writes them first, as
/// the program does before each of its ends.
void abort_counted(int) {
  __gcov_dump();
  ::signal(SIGABRT, SIG_DFL);
  ::raise(SIGABRT);
}
#endif

void make_layout(std::initializer_list<LayoutItem> items) {
#ifdef PURLIN_COVERAGE
  ::signal(SIGABRT, abort_counted);
#endif
  const RecordLayout layout(items);
  EXPECT_GT(layout.record_count(), 0u);
}

TEST(RecordLayoutDeathTest, ALayoutBeyondItsCapacitiesIsAnErrorInTheProgram) {
  const std::string too_long(RecordLayout::image_capacity + 1, 'x');
  EXPECT_DEATH(make_layout({text(too_long)}), "");
  EXPECT_DEATH(make_layout({text(" a"), record_break(), text(" b"), record_break(), text(" c"),
                            record_break(), text(" d"), record_break(), text(" e")}),
               "");
  EXPECT_DEATH(make_layout({integer_field(1), integer_field(1), integer_field(1), integer_field(1),
                            integer_field(1), integer_field(1), integer_field(1), integer_field(1),
                            integer_field(1), integer_field(1), integer_field(1), integer_field(1),
                            integer_field(1), integer_field(1), integer_field(1), integer_field(1),
                            integer_field(1)}),
               "");
  make_layout({text(std::string_view(too_long).substr(1))});  // exactly the capacity
}

}  // namespace
}  // namespace purlin
