#pragma once
// A port's receive path without a port: a PortReceiver of the given sizes with
// the main log over a manual clock. The caller plays the reader thread:
// Arrive() writes the FIFO and adds to the read report that the next tick
// hands to the pump. Ticks run every pass they need (no time budget).

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/display_tables.h"
#include "core/time_stamp.h"
#include "core/traffic_counters.h"
#include "receive/main_log.h"
#include "receive/port_receiver.h"
#include "receive/receive_fifo.h"
#include "receive/receive_pump.h"
#include "receive/receiver_sizes.h"

namespace lorvex::test {

// Sizes of a small port: every size far below the main port's and none a
// multiple of another's, so that a size taken from the wrong place shows.
inline constexpr ReceiverSizes kSmallPortSizes{1u << 12, 1u << 4, 1u << 10, 1000, 700};
static_assert(kSmallPortSizes.Valid());

// The main port's sizes and a small port's, for tables that run for both.
struct NamedSizes {
  const char* name;
  ReceiverSizes sizes;
};
inline constexpr NamedSizes kPortSizes[] = {{"MainPort", kMainPortSizes},
                                            {"SmallPort", kSmallPortSizes}};

// A receiver for tests of what starts and stops its reader (the connection),
// with the parts it shares, on the caller's clock.
struct ReceiverRig {
  explicit ReceiverRig(const Clock& clock, const ReceiverSizes& sizes = kMainPortSizes)
      : receiver(sizes, {counters, tables, window, log, clock}) {}

  TrafficCounters counters;
  DisplayTables tables;
  LogWindowSettings window;
  MainLog log{window};
  PortReceiver receiver;
  ReceiveFifo& fifo = receiver.fifo();
};

struct ReceivePath {
  explicit ReceivePath(const ReceiverSizes& sizes = kMainPortSizes)
      : receiver(sizes, {counters, tables, window, log, clock}) {
    options.tickBudget = std::chrono::microseconds(0);
    pump.SetOptions(options);
  }

  void Arrive(const uint8_t* bytes, std::size_t n) {
    fifo.WriteRingBuf(bytes, n, clock.Now());
    report.bytes += static_cast<uint32_t>(n);
    report.lastReadTime = clock.Now();
  }
  void Arrive(const std::vector<uint8_t>& bytes) { Arrive(bytes.data(), bytes.size()); }
  void Arrive(std::string_view bytes) {
    Arrive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }

  // Moves the FIFO's indices to position index of the ring, empty, as if
  // bytes had come and gone unseen by the pump; used to make a case's bytes
  // run across the ring's end.
  void StartFifoAt(uint32_t index) {
    const std::vector<uint8_t> filler(index, 0xFF);
    fifo.WriteRingBuf(filler.data(), filler.size(), clock.Now());
    ReceiveFifo::TakePass pass(fifo, index);
    pass.Commit(pass.Claimed());
  }

  // One receive tick on what has arrived since the last one.
  void PumpTick(bool portOpen = true) {
    pump.ReceiveTick(report, portOpen);
    report = {};
  }

  ManualClock clock{EncodeTimeStamp(2026, 12, 15, 14, 3, 7, 52)};
  TrafficCounters counters;
  DisplayTables tables;
  LogWindowSettings window;
  MainLog log{window};
  PortReceiver receiver;
  ReceiveFifo& fifo = receiver.fifo();
  SeparationSettings& separation = receiver.separation();
  DisplaySettings& display = receiver.display();
  ReceivePump& pump = receiver.pump();
  ReceivePumpOptions options;
  DriverReadReport report;
};

}  // namespace lorvex::test
