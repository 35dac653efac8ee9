#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "command_line/table_request.h"

/// `purlin table`: one load table without the dialog.
namespace purlin {

/// The options of `purlin table`, as typed.
struct TableOptions {
  TableInputOptions table;
  std::string format = "report";
  std::string output;
  std::string paper;
  bool print = false;
};

/// Declares the options of the command.
void add_table_options(CLI::App& table, TableOptions& options);

/// Checks the options (a usage error is thrown as UsageError) and writes the table; the exit
/// status.
int run_table(const TableOptions& options);

}  // namespace purlin
