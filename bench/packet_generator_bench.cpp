// How many packets the packet generator builds per second: 32-byte packets
// with every value allowed at every position, in order and at random. The
// target is at least a million per second, far above any serial line.
#include <benchmark/benchmark.h>

#include <string>

#include "core/clock.h"
#include "core/prompt.h"
#include "core/random_source.h"
#include "packettools/packet_generator.h"
#include "terminal/main_terminal.h"

namespace {

using namespace lorvex;

void BuildPackets(benchmark::State& state, ByteBusting busting, std::size_t allowedPerPosition) {
  ManualClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal(clock, prompt);
  MersenneRandomSource random(1);
  GeneratorSettingsStore store("/nonexistent");  // never loaded nor saved here
  PacketGenerator gen({random, terminal.send(), terminal.events(), clock, store});
  AllowedValues values;
  for (std::size_t v = 0; v < allowedPerPosition; ++v) values.set(v * (256 / allowedPerPosition));
  for (int p = 1; p <= PacketGenerator::kPositions; ++p) gen.SetAllowedValues(p, values);
  gen.SetBusting(busting);
  for (auto _ : state) benchmark::DoNotOptimize(gen.BuildPacket().data());
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * PacketGenerator::kPositions);
}

void BM_BuildPacketSequential(benchmark::State& state) {
  BuildPackets(state, ByteBusting::kSequential, static_cast<std::size_t>(state.range(0)));
}
void BM_BuildPacketRandom(benchmark::State& state) {
  BuildPackets(state, ByteBusting::kRandom, static_cast<std::size_t>(state.range(0)));
}

// 256: every value allowed; 16: a sparse set (the odometer steps over gaps,
// the random draws reject 15 of 16 values).
BENCHMARK(BM_BuildPacketSequential)->Arg(256)->Arg(16);
BENCHMARK(BM_BuildPacketRandom)->Arg(256)->Arg(16);

}  // namespace
