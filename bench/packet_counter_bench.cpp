// The packet counter's cost per packet: sixteen substring rows searched in
// 32-byte packet texts, as every packet of every port passes through it.
// Target: at least 2 million packets per second.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/event_log.h"
#include "packettools/packet_counter.h"

namespace lorvex {
namespace {

struct DiscardLines final : PacketLineSink {
  void AddPacketLine(std::string_view line) override { benchmark::DoNotOptimize(line.data()); }
};

constexpr std::size_t kPackets = 64;

// Telemetry lines of 32 characters that differ from one to the next.
std::array<std::string, kPackets> Packets() {
  std::array<std::string, kPackets> packets;
  for (std::size_t i = 0; i < kPackets; ++i) {
    char text[40];
    std::snprintf(text, sizeof text, "ID=%04zu;T=%02zu.%zu;H=%02zu;P=1013;ST=OK", i, 20 + i % 9,
                  i % 10, 40 + i % 17);
    packets[i].assign(text, 32);
  }
  return packets;
}

// matchingRows: how many of the sixteen rows every packet contains (their
// output flags on, the label on, the lines to the log window).
void BM_CountPacket(benchmark::State& state) {
  const auto matchingRows = static_cast<int>(state.range(0));
  ManualClock clock;
  EventLog events;
  PacketCounter counter(clock, events);
  DiscardLines sink;
  counter.SetLineSink(&sink);
  counter.SetShowLog(true);
  counter.SetLabel(true);
  counter.SetVisibleList(SubstrListId::kB);
  for (int row = 0; row < kSubstrRows; ++row) {
    char text[16];
    std::snprintf(text, sizeof text, "ALARM%02d", row);  // in no packet
    if (row < matchingRows) std::snprintf(text, sizeof text, row % 2 == 0 ? "P=1013" : "ST=OK");
    (void)counter.SetRowText(row, text);
  }
  const std::array<std::string, kPackets> packets = Packets();
  const std::string_view prefix = "[  Port7]";
  std::size_t i = 0;
  for (auto _ : state) {
    counter.CountPacket(static_cast<PortNumber>(kFirstBPort + i % 16), prefix,
                        Direction::kReceived, packets[i % kPackets]);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  benchmark::DoNotOptimize(counter.Count(kFirstBPort, 0));
}
BENCHMARK(BM_CountPacket)->Arg(0)->Arg(2);

}  // namespace
}  // namespace lorvex
