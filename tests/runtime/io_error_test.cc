/*
 * Checks how an input or output failure is worded and what raising it does. The report is built
 * from a status number, the kind of statement and the unit's name, with a message looked up by
 * number. Raising the same three either returns the status silently or writes the report and ends
 * the program, as the caller chooses.
 */
#include "runtime/io_error.h"
#include "support/program_end.h"

#include <gtest/gtest.h>

#include <string>

namespace purlin {
namespace {

std::string report(io_status status, IoStatementKind kind, std::string_view unit) {
  // The text is copied while the temporary report still exists, so the result does not depend on
  // it.
  return std::string(format_io_report(status, kind, unit).text());
}

TEST(IoReport, NamesNumberStatementUnitAndMessage) {
  EXPECT_EQ(report(io_invalid_integer, IoStatementKind::read, "CON"),
            "\r\nrun-time error F6101: READ(CON)\r\n- the answer is not a whole number\r\n");
  EXPECT_EQ(report(io_end_of_file, IoStatementKind::read, "CON"),
            "\r\nrun-time error F6501: READ(CON)\r\n- the input has ended\r\n");
  EXPECT_EQ(report(io_no_space, IoStatementKind::write, "PRN"),
            "\r\nrun-time error F6422: WRITE(PRN)\r\n- the device took no byte of the record "
            "(no space left)\r\n");
}

TEST(IoReport, ANumberWithoutMessageEndsAfterTheUnit) {
  // No message belongs to 6999, so its line stays empty and the "- " is left out as well.
  EXPECT_EQ(report(6999, IoStatementKind::close, "CON"), "\r\nrun-time error F6999: CLOSE(CON)\r\n\r\n");
}

TEST(IoReport, EveryNumberTheProgramRaisesHasOneLineOfText) {
  for (int number : {6101, 6102, 6103, 6104, 6302, 6303, 6407, 6421, 6422, 6500, 6501, 6700}) {
    std::string_view text = io_error_message(number);
    EXPECT_FALSE(text.empty()) << number;
    // The report supplies the line ends itself, so a message containing one would break its
    // two-line form.
    EXPECT_EQ(text.find_first_of("\r\n"), std::string_view::npos) << number;
  }
}

TEST(RaiseIoError, WithAnErrorBranchReturnsTheStatusAndWritesNothing) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(raise_io_error(io_end_of_file, IoStatementKind::read, "CON", OnFailure::return_status),
            io_end_of_file);
  EXPECT_EQ(raise_io_error(io_invalid_integer, IoStatementKind::read, "CON",
                           OnFailure::return_status),
            io_invalid_integer);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(RaiseIoError, WithoutAnErrorBranchReportsAndEndsWithStatusOne) {
  // ending_of catches the end of the program, so the test can examine the status and the report
  // afterwards.
  testing::ProgramEnding end = testing::ending_of(
      [] { raise_io_error(io_invalid_base, IoStatementKind::read, "CON", OnFailure::end_program); });
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.status, 1);
  EXPECT_TRUE(end.report.starts_with("\r\nrun-time error F6303: READ(CON)\r\n- ")) << end.report;
}

}  // namespace
}  // namespace purlin
