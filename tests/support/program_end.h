#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/termination.h"

/// The end of the program, caught in the test's own process: the status it ends with and the
/// report it wrote to standard error on its way.
namespace purlin::testing {

struct ProgramEnding {
  bool ended = false;
  int status = -1;
  std::string report;  // what reached standard error
};

/// Runs `step`; when it ends the program, how.
template <typename Step>
ProgramEnding ending_of(Step&& step) {
  ProgramEnding ending;
  ::testing::internal::CaptureStderr();
  try {
    step();
  } catch (const ProgramEnd& end) {
    ending.ended = true;
    ending.status = end.status;
  }
  ending.report = ::testing::internal::GetCapturedStderr();
  return ending;
}

}  // namespace purlin::testing
