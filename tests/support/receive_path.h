#pragma once
// The main port's receive path without a port: the FIFO, the receive pump and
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
#include "receive/receive_fifo.h"
#include "receive/receive_pump.h"

namespace lorvex::test {

struct ReceivePath {
  ReceivePath() {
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

  // One receive tick on what has arrived since the last one.
  void PumpTick(bool portOpen = true) {
    pump.RxTimerTimer(report, portOpen);
    report = {};
  }

  ManualClock clock{EncodeTimeStamp(2026, 12, 15, 14, 3, 7, 52)};
  ReceiveFifo fifo{kMainPortSizes};
  TrafficCounters counters;
  DisplayTables tables;
  SeparationSettings separation;
  DisplaySettings display;
  LogWindowSettings window;
  MainLog log{window};
  ReceivePump pump{{fifo, counters, tables, separation, display, window, log, clock}};
  ReceivePumpOptions options;
  DriverReadReport report;
};

}  // namespace lorvex::test
