// Saving and loading a full plot buffer file: 16 buffers of 524,287 points
// (a ".lvx" of about 138 MB). Target: each at most one second.
//
// BM_SaveBufferFile: "Save buffer" in binary mode (records with the settings
// chunks, written to a new file and renamed over the old one).
// BM_LoadBufferFile: "Load buffer" of that file (checks, extremes, settings,
// every point appended and counted).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <string>

#include "core/clock.h"
#include "parsers/buffer_file_load.h"
#include "parsers/hex_parser.h"
#include "parsers/hex_parser_settings_store.h"
#include "parsers/plot_buffer_file.h"

namespace {

using namespace lorvex;

std::string MakeFolder() {
  char name[] = "/tmp/lorvex-buffer-bench-XXXXXX";
  return mkdtemp(name) != nullptr ? name : "/tmp";
}

struct FullBuffers {
  std::string dir = MakeFolder();
  ManualClock clock;
  HexParserSettingsStore store{dir, 0xC0C0C0};
  std::unique_ptr<HexParser> engine;
  std::string path = dir + "/full.lvx";

  FullBuffers() {
    (void)store.Load();
    engine = std::make_unique<HexParser>(clock, store);
    engine->BeginBufferLoad();
    constexpr double kMs = 1.0 / 86'400'000.0;
    for (std::size_t i = 0; i < kMaxBufferRecords; ++i) {
      for (int j = 0; j < 16; ++j) {
        const auto v = static_cast<int64_t>(1000.0 * std::sin(static_cast<double>(i) / 500.0 + j));
        engine->AddLoadedPoint(j, 46000.0 + static_cast<double>(i) * kMs, v);
      }
    }
  }
  ~FullBuffers() { std::filesystem::remove_all(dir); }
  PlotBufferSet Buffers() const {
    PlotBufferSet set{};
    for (std::size_t j = 0; j < set.size(); ++j) set[j] = &engine->Buffer(static_cast<int>(j));
    return set;
  }
};

FullBuffers& Shared() {
  static FullBuffers buffers;
  return buffers;
}

void BM_SaveBufferFile(benchmark::State& state) {
  FullBuffers& b = Shared();
  for (auto _ : state) {
    uint32_t records = 0;
    if (Error e = SaveBufferFile(b.path, b.Buffers(), b.store.List(b.store.CurrentList()), records);
        e.failed()) {
      state.SkipWithError(e.message.c_str());
      return;
    }
    benchmark::DoNotOptimize(records);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(16 * kMaxBufferRecords));
}
BENCHMARK(BM_SaveBufferFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadBufferFile(benchmark::State& state) {
  FullBuffers& b = Shared();
  uint32_t records = 0;
  if (Error e = SaveBufferFile(b.path, b.Buffers(), b.store.List(b.store.CurrentList()), records);
      e.failed()) {
    state.SkipWithError(e.message.c_str());
    return;
  }
  BufferTimeWindow window;
  for (auto _ : state) {
    BufferLoadResult result;
    if (Error e = LoadBufferFile(b.path, *b.engine, b.store, window, result); e.failed()) {
      state.SkipWithError(e.message.c_str());
      return;
    }
    benchmark::DoNotOptimize(result.entries);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(16 * kMaxBufferRecords));
}
BENCHMARK(BM_LoadBufferFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
