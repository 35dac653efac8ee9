#pragma once

#include <csignal>
#include <cstddef>

#include "calculation_document/calculation_document.h"
#include "chart/chart_plan.h"
#include "workbook/workbook_writer.h"

/// The entries of the printing module, the shared object the program loads when it first prints
/// or draws, so that a run that does neither never loads CUPS, cairo, the workbook's library and
/// what they bring.
extern "C" {

/// The name the program looks the entry up by.
#define PURLIN_PRINT_ENTRY "purlin_print_job"

/// Where a document's bytes go, piece by piece.
using PurlinAppend = void (*)(void* sink, const char* bytes, std::size_t length);

/// Delivers one job (see print_job in print_server), giving up `seconds` after the call, or at
/// its next wait for the server once `given_up` reads other than 0. The PDF it is typeset as,
/// when it is, goes to `typeset` before it is sent; what became of a job the server was left
/// holding in part, which is cancelled there, goes to `cancelled` ("job 12 was cancelled at the
/// print server"). Returns 1 when the print server confirmed that it holds the whole job;
/// otherwise 0, with why in `failure` (cut to `failure_capacity` bytes, which is 1 at least, and
/// always ended by a NUL).
using PurlinPrintEntry = int (*)(const char* job, std::size_t job_length, const char* title,
                                 std::size_t title_length, double seconds,
                                 const volatile sig_atomic_t* given_up, PurlinAppend typeset,
                                 PurlinAppend cancelled, void* sink, char* failure,
                                 std::size_t failure_capacity);

/// The name of the entry that typesets a job as a PDF document instead.
#define PURLIN_TYPESET_ENTRY "purlin_typeset_job"

/// Typesets one job as a printout would be (see typeset_job in typesetting) on the sheet `paper` names ("a4",
/// "letter"; empty: the system's paper). Returns 1 with the PDF given to `append`, and in
/// `failure` a warning (the system's paper setting names no paper: A4 is used) or an empty
/// text; otherwise 0, with why in `failure` as for the print entry.
using PurlinTypesetEntry = int (*)(const char* job, std::size_t job_length, const char* title,
                                   std::size_t title_length, const char* paper,
                                   PurlinAppend append, void* sink, char* failure,
                                   std::size_t failure_capacity);

/// The name of the entry that draws a load–span chart.
#define PURLIN_CHART_ENTRY "purlin_draw_chart"

/// Draws `plan` in `format` (a ChartFormat); returns 1 with the file's bytes given to `append`,
/// otherwise 0 with why in `failure`. The plan is passed as the program built it: the program
/// and the module are built together, by the same compiler.
using PurlinChartEntry = int (*)(const purlin::ChartPlan* plan, int format, PurlinAppend append,
                                 void* sink, char* failure, std::size_t failure_capacity);

/// The name of the entry that typesets a calculation document.
#define PURLIN_DOCUMENT_ENTRY "purlin_typeset_document"

/// Typesets `document` (see typeset_calculation_document in calculation_document); returns 1
/// with the PDF given to `append`, otherwise 0 with why in `failure`. Passed as the chart's plan
/// is: the program and the module are built together.
using PurlinDocumentEntry = int (*)(const purlin::CalculationDocument* document, PurlinAppend append, void* sink,
                                    char* failure, std::size_t failure_capacity);

/// The name of the entry that writes a workbook.
#define PURLIN_WORKBOOK_ENTRY "purlin_write_workbook"

/// Writes `workbook` (see workbook_bytes in workbook), made in `folder`; returns 1 with the
/// file's bytes given to `append`, otherwise 0 with why in `failure`.
using PurlinWorkbookEntry = int (*)(const purlin::Workbook* workbook, const char* folder, PurlinAppend append,
                                    void* sink, char* failure, std::size_t failure_capacity);
}
