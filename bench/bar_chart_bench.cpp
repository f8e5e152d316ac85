// Binning of parser values into the bar chart's 256 bins, as the parser
// hands them over while the chart is open (half inside, some outside).
// Target: at least 10 million values/s.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "charts/bar_chart.h"

namespace {

using lorvex::BarChart;

void BM_BarChartAdd(benchmark::State& state) {
  BarChart chart;
  chart.Open(1000, 3, nullptr, false);  // step 10: bins from -280 to 2280
  std::array<int64_t, 4096> values{};
  uint64_t x = 88172645463325252ull;  // xorshift: no pattern the branch predictor learns
  for (int64_t& v : values) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    v = static_cast<int64_t>(x % 4000) - 500;
  }
  for (auto _ : state) {
    for (const int64_t v : values) chart.Add(v);
    benchmark::DoNotOptimize(chart.Total());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_BarChartAdd);

}  // namespace

BENCHMARK_MAIN();
