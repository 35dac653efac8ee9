#pragma once

#include <cstddef>

/// The entry of the printing module, the shared object the program loads when it first prints,
/// so that a run that never prints never loads CUPS, cairo and what they bring.
extern "C" {

/// The name the program looks the entry up by.
#define PURLIN_PRINT_ENTRY "purlin_print_job"

/// Delivers one job (see deliver_job). Returns 1 when the print server accepted it; otherwise
/// 0, with why in `failure` (cut to `failure_capacity` bytes, always ended by a NUL).
using PurlinPrintEntry = int (*)(const char* job, std::size_t job_length, const char* title,
                                 std::size_t title_length, char* failure,
                                 std::size_t failure_capacity);
}
