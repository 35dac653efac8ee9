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

/// The name of the entry that typesets a job as a PDF document instead.
#define PURLIN_TYPESET_ENTRY "purlin_typeset_job"

/// Where the typeset document's bytes go, piece by piece.
using PurlinAppend = void (*)(void* sink, const char* bytes, std::size_t length);

/// Typesets one job as a printout would be (see typeset_job) on the sheet `paper` names ("a4",
/// "letter"; empty: the system's paper). Returns 1 with the PDF given to `append`; otherwise
/// 0, with why in `failure` as for the print entry.
using PurlinTypesetEntry = int (*)(const char* job, std::size_t job_length, const char* title,
                                   std::size_t title_length, const char* paper,
                                   PurlinAppend append, void* sink, char* failure,
                                   std::size_t failure_capacity);
}
