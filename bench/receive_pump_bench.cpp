// Throughput of the main port's receive path: FIFO take passes, packet
// separation, the four text forms, the line prefix and MemoUpd into the main
// log's store. The FIFO is filled outside the timing, as the reader thread
// fills it on its own core.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/clock.h"
#include "receive/receive_pump.h"
#include "support/receive_path.h"

namespace lorvex {
namespace {

struct BenchPath : test::ReceivePath {
  BenchPath() {
    display.prefix = {true, true, true, true};
    pump.SetPortName("ttyUSB0");
  }
};

// Text lines of packetSize bytes ending in CR LF, cut by the ASCII line ends.
void BM_TextPackets(benchmark::State& state) {
  const auto packetSize = static_cast<std::size_t>(state.range(0));
  constexpr std::size_t kPacketsPerRead = 4096;
  std::vector<uint8_t> read;
  for (std::size_t p = 0; p < kPacketsPerRead; ++p) {
    for (std::size_t i = 0; i + 2 < packetSize; ++i) read.push_back(static_cast<uint8_t>('A' + (p + i) % 26));
    read.push_back(0x0D);
    read.push_back(0x0A);
  }
  BenchPath path;
  for (auto _ : state) {
    state.PauseTiming();
    path.log.ClearLogs();  // the size auto-clean keeps the log bounded as well
    path.Arrive(read);
    state.ResumeTiming();
    path.PumpTick();
  }
  if (path.fifo.Count() != 0) state.SkipWithError("FIFO not drained");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPacketsPerRead));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(read.size()));
}
BENCHMARK(BM_TextPackets)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);

// The same 16-byte packets shown in HEX mode, cut by byte count.
void BM_HexPackets16(benchmark::State& state) {
  constexpr std::size_t kPacketsPerRead = 4096;
  std::vector<uint8_t> read(kPacketsPerRead * 16);
  for (std::size_t i = 0; i < read.size(); ++i) read[i] = static_cast<uint8_t>(i * 7);
  BenchPath path;
  path.display.readMode = ReadMode::kHex;
  path.separation.byteCountOn = true;
  path.separation.byteCount = 16;
  for (auto _ : state) {
    state.PauseTiming();
    path.log.ClearLogs();
    path.Arrive(read);
    state.ResumeTiming();
    path.PumpTick();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPacketsPerRead));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(read.size()));
}
BENCHMARK(BM_HexPackets16)->Unit(benchmark::kMillisecond);

// 64 KiB arriving in one read, shown as one HEX line after the pause.
void BM_HexBulk64K(benchmark::State& state) {
  std::vector<uint8_t> read(64 * 1024);
  for (std::size_t i = 0; i < read.size(); ++i) read[i] = static_cast<uint8_t>(i * 13 + 5);
  BenchPath path;
  path.display.readMode = ReadMode::kHex;
  path.separation.lineEnd0D = path.separation.lineEnd0A = false;
  path.separation.lineEnd00 = path.separation.lineEnd0D0A = false;
  path.separation.pauseOn = true;
  path.separation.pauseMs = 10;
  for (auto _ : state) {
    state.PauseTiming();
    path.log.ClearLogs();
    path.Arrive(read);
    state.ResumeTiming();
    path.PumpTick();                  // takes the 64 KiB
    path.clock.AdvanceMillis(11);
    path.PumpTick();                  // the pause cuts and renders it
  }
  if (path.log.Live().LineCount() != 1) state.SkipWithError("expected one line");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(read.size()));
}
BENCHMARK(BM_HexBulk64K)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lorvex

BENCHMARK_MAIN();
