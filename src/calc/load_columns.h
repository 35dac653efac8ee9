#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "calc/load_calculation.h"

/// The nine columns of the load table, in one list for everything that shows or reads them:
/// the report's column heading and rows, the CSV and the JSON, the chart's curves and the
/// selection's deflection limit.
namespace purlin {

/// One column: its label, as the report heads it (a deflection column's within parentheses) and
/// the chart names its curve; its name in CSV and JSON; the deflection limit n of L/n, 0 for a
/// stress column; and the load of a row it shows.
struct LoadColumn {
  std::string_view label;
  std::string_view name;
  int limit;
  std::int64_t LoadTableRow::*load;
};

inline constexpr std::array<LoadColumn, loads_per_row> load_columns{{
    {"L/180", "L/180", 180, &LoadTableRow::w180},
    {"L/200", "L/200", 200, &LoadTableRow::w200},
    {"L/300", "L/300", 300, &LoadTableRow::w300},
    {"L/360", "L/360", 360, &LoadTableRow::w360},
    {"L/400", "L/400", 400, &LoadTableRow::w400},
    {"L/450", "L/450", 450, &LoadTableRow::w450},
    {"L/600", "L/600", 600, &LoadTableRow::w600},
    {"長期", "long_term", 0, &LoadTableRow::long_term},
    {"短期", "short_term", 0, &LoadTableRow::short_term},
}};

/// The row's nine loads in the order of the columns.
inline std::array<std::int64_t, loads_per_row> loads_of(const LoadTableRow& row) {
  std::array<std::int64_t, loads_per_row> loads{};
  for (std::size_t i = 0; i < loads_per_row; ++i) loads[i] = row.*load_columns[i].load;
  return loads;
}

/// The column of the deflection limit L/`limit`; null for a limit the table has no column for.
constexpr const LoadColumn* deflection_column(int limit) {
  for (const LoadColumn& column : load_columns)
    if (column.limit == limit && limit > 0) return &column;
  return nullptr;
}

}  // namespace purlin
