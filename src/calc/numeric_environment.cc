#include "calc/numeric_environment.h"

#include <cfenv>

namespace purlin {

void establish_numeric_environment() {
  // The default environment: x87 extended precision, round to nearest, exceptions masked
  // (the conditions that end the program are checked where they can arise).
  std::fesetenv(FE_DFL_ENV);
}

}  // namespace purlin
