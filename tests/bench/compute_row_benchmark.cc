// The cost of the load calculation: one whole table of 111 rows, set-up included, and of a
// selection over the catalogue.
#include <benchmark/benchmark.h>

#include "calc/load_calculation.h"
#include "sections/selection.h"

namespace purlin {
namespace {

/// The largest reference table: all 111 rows print.
TableInput full_table_input() { return {1600, 25, 5000, 400}; }

void BM_FullTable(benchmark::State& state) {
  const TableInput input = full_table_input();
  for (auto _ : state) {
    LoadTable table;
    table.start_table(input);
    for (int j = 1; j <= max_table_rows; ++j) {
      RowResult result = table.compute_row();
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(state.iterations() * max_table_rows);
}
BENCHMARK(BM_FullTable);

/// The engineer's question over the whole catalogue: 44 tables.
void BM_SelectOverTheCatalogue(benchmark::State& state) {
  SelectionRequest request;
  request.load = 150;
  request.row_number = 32;  // 4.10 m
  request.table.allowable_stress = 1600;
  for (auto _ : state) benchmark::DoNotOptimize(select_sections(request));
}
BENCHMARK(BM_SelectOverTheCatalogue)->Unit(benchmark::kMillisecond);

void BM_ComputeRow(benchmark::State& state) {
  const TableInput input = full_table_input();
  LoadTable table;
  int row = max_table_rows;
  for (auto _ : state) {
    if (row == max_table_rows) {
      table.start_table(input);
      row = 0;
    }
    RowResult result = table.compute_row();
    benchmark::DoNotOptimize(result);
    ++row;
  }
}
BENCHMARK(BM_ComputeRow);

}  // namespace
}  // namespace purlin

BENCHMARK_MAIN();
