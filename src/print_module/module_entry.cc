#include "print_module/module_entry.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "print_module/delivery.h"

#ifdef PURLIN_COVERAGE
// The program ends without exiting normally and writes only its own counters: the module
// writes its own after each job, and starts them afresh.
extern "C" void __gcov_dump(void);
extern "C" void __gcov_reset(void);
#endif

extern "C" __attribute__((visibility("default"))) int purlin_print_job(
    const char* job, std::size_t job_length, const char* title, std::size_t title_length,
    char* failure, std::size_t failure_capacity) {
  purlin::Outcome<purlin::Done> delivered =
      purlin::deliver_job({job, job_length}, {title, title_length});
  const std::string why = delivered ? std::string() : delivered.reason();
  if (failure_capacity > 0) {
    std::size_t n = std::min(why.size(), failure_capacity - 1);
    std::memcpy(failure, why.data(), n);
    failure[n] = '\0';
  }
#ifdef PURLIN_COVERAGE
  __gcov_dump();
  __gcov_reset();
#endif
  return delivered ? 1 : 0;
}

// The program finds the entry by this name.
static_assert(std::string_view(PURLIN_PRINT_ENTRY) == "purlin_print_job");
