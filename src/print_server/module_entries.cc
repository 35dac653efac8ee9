#include "printing/module_contract.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "chart/chart_drawing.h"
#include "print_server/print_job.h"
#include "typesetting/typeset_job.h"

#ifdef PURLIN_COVERAGE
// The program ends without exiting normally and writes only its own counters: the module
// writes its own after each job, and starts them afresh.
extern "C" void __gcov_dump(void);
extern "C" void __gcov_reset(void);
#endif

namespace {

/// Hands `why` to the program through its failure buffer (of one byte at least), cut to fit
/// and always ended by a NUL.
void tell_failure(const std::string& why, char* failure, std::size_t failure_capacity) {
  std::size_t n = std::min(why.size(), failure_capacity - 1);
  std::memcpy(failure, why.data(), n);
  failure[n] = '\0';
}

/// An entry's result, once the module's own coverage counters have gone out (the program never
/// exits normally) and started afresh: nothing of the entry runs after them.
int finished(int result) {
#ifdef PURLIN_COVERAGE
  __gcov_dump();
  __gcov_reset();
#endif
  return result;
}

/// 1 with the bytes made given to `append`, else 0 with why in the failure buffer.
int hand_back(const purlin::Outcome<std::string>& made, PurlinAppend append, void* sink,
              char* failure, std::size_t failure_capacity) {
  if (!made) {
    tell_failure(made.reason(), failure, failure_capacity);
    return finished(0);
  }
  append(sink, (*made).data(), (*made).size());
  return finished(1);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int purlin_print_job(
    const char* job, std::size_t job_length, const char* title, std::size_t title_length,
    double seconds, const volatile sig_atomic_t* given_up, PurlinAppend typeset,
    PurlinAppend cancelled, void* sink, char* failure, std::size_t failure_capacity) {
  purlin::Outcome<purlin::Done> delivered = purlin::print_job(
      {job, job_length}, {title, title_length}, {seconds, given_up},
      {[&](std::string_view pdf) { typeset(sink, pdf.data(), pdf.size()); },
       [&](std::string_view words) { cancelled(sink, words.data(), words.size()); }});
  if (!delivered) {
    tell_failure(delivered.reason(), failure, failure_capacity);
    return finished(0);
  }
  return finished(1);
}

extern "C" __attribute__((visibility("default"))) int purlin_typeset_job(
    const char* job, std::size_t job_length, const char* title, std::size_t title_length,
    const char* paper, PurlinAppend append, void* sink, char* failure,
    std::size_t failure_capacity) {
  std::string warning;
  purlin::Outcome<std::string> pdf = purlin::typeset_job({job, job_length}, {title, title_length}, paper, warning);
  if (pdf) tell_failure(warning, failure, failure_capacity);  // on success, the warning or nothing
  return hand_back(pdf, append, sink, failure, failure_capacity);
}

extern "C" __attribute__((visibility("default"))) int purlin_draw_chart(
    const purlin::ChartPlan* plan, int format, PurlinAppend append, void* sink, char* failure,
    std::size_t failure_capacity) {
  return hand_back(purlin::draw_chart(*plan, static_cast<purlin::ChartFormat>(format)), append,
                   sink, failure, failure_capacity);
}

extern "C" __attribute__((visibility("default"))) int purlin_typeset_document(
    const purlin::CalculationDocument* document, PurlinAppend append, void* sink, char* failure,
    std::size_t failure_capacity) {
  return hand_back(purlin::typeset_calculation_document(*document), append, sink, failure, failure_capacity);
}

extern "C" __attribute__((visibility("default"))) int purlin_write_workbook(
    const purlin::Workbook* workbook, const char* folder, PurlinAppend append, void* sink, char* failure,
    std::size_t failure_capacity) {
  return hand_back(purlin::workbook_bytes(*workbook, folder), append, sink, failure, failure_capacity);
}

// The program finds the entries by these names.
static_assert(std::string_view(PURLIN_PRINT_ENTRY) == "purlin_print_job");
static_assert(std::string_view(PURLIN_TYPESET_ENTRY) == "purlin_typeset_job");
static_assert(std::string_view(PURLIN_CHART_ENTRY) == "purlin_draw_chart");
static_assert(std::string_view(PURLIN_DOCUMENT_ENTRY) == "purlin_typeset_document");
static_assert(std::string_view(PURLIN_WORKBOOK_ENTRY) == "purlin_write_workbook");
