#include "module_entries/module_entries.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "chart/chart_drawing.h"
#include "print_module/delivery.h"

#ifdef PURLIN_COVERAGE
// The program ends without exiting normally and writes only its own counters: the module
// writes its own after each job, and starts them afresh.
extern "C" void __gcov_dump(void);
extern "C" void __gcov_reset(void);
#endif

namespace {

/// Hands `why` to the program through its failure buffer, cut to fit and always ended by a NUL.
void tell_failure(const std::string& why, char* failure, std::size_t failure_capacity) {
  if (failure_capacity == 0) return;
  std::size_t n = std::min(why.size(), failure_capacity - 1);
  std::memcpy(failure, why.data(), n);
  failure[n] = '\0';
}

/// The module's own coverage counters go out after every call (the program never exits
/// normally) and start afresh.
void write_coverage_counters() {
#ifdef PURLIN_COVERAGE
  __gcov_dump();
  __gcov_reset();
#endif
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int purlin_print_job(
    const char* job, std::size_t job_length, const char* title, std::size_t title_length,
    double seconds, PurlinAppend typeset, void* sink, char* failure,
    std::size_t failure_capacity) {
  purlin::Outcome<purlin::Done> delivered = purlin::deliver_job(
      {job, job_length}, {title, title_length}, seconds,
      [&](std::string_view pdf) { typeset(sink, pdf.data(), pdf.size()); });
  tell_failure(delivered ? std::string() : delivered.reason(), failure, failure_capacity);
  write_coverage_counters();
  return delivered ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) int purlin_typeset_job(
    const char* job, std::size_t job_length, const char* title, std::size_t title_length,
    const char* paper, PurlinAppend append, void* sink, char* failure,
    std::size_t failure_capacity) {
  purlin::Outcome<std::string> pdf =
      purlin::typeset_job({job, job_length}, {title, title_length}, paper);
  tell_failure(pdf ? std::string() : pdf.reason(), failure, failure_capacity);
  if (pdf) append(sink, pdf->data(), pdf->size());
  write_coverage_counters();
  return pdf ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) int purlin_draw_chart(
    const purlin::ChartPlan* plan, int format, PurlinAppend append, void* sink, char* failure,
    std::size_t failure_capacity) {
  purlin::Outcome<std::string> chart =
      purlin::draw_chart(*plan, static_cast<purlin::ChartFormat>(format));
  tell_failure(chart ? std::string() : chart.reason(), failure, failure_capacity);
  if (chart) append(sink, chart->data(), chart->size());
  write_coverage_counters();
  return chart ? 1 : 0;
}

// The program finds the entries by these names.
static_assert(std::string_view(PURLIN_PRINT_ENTRY) == "purlin_print_job");
static_assert(std::string_view(PURLIN_TYPESET_ENTRY) == "purlin_typeset_job");
static_assert(std::string_view(PURLIN_CHART_ENTRY) == "purlin_draw_chart");
