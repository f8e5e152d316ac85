#pragma once
// The main port's traffic counters and the status line built from them.
// LostBytes is kept by the receive FIFO, which is the only place bytes are
// dropped (see receive/receive_fifo.h).

#include <cstdint>
#include <string>

#include "core/time_stamp.h"

namespace lorvex {

class EventLog;

struct TrafficCounters {
  uint32_t Sent = 0;           // T: bytes written to the main port
  uint32_t Received = 0;       // R: bytes read from the driver
  uint32_t Output = 0;         // O: bytes handed from the pump to rendering
  uint32_t ReceivedTotal = 0;  // since program start; the counter reset leaves it
  double MaxFillPercent = 0.0;
  int32_t PreviousBacklog = 0;
  uint32_t StaleTicks = 0;
};

// "T:12 R:40960 O:40960 OF:0.0(0.1)%"
std::string StatusLineText(const TrafficCounters& c, double fillPercent);

// Backlog watch of the housekeeping tick. Returns true while the status line is
// to be painted yellow because R - O has not shrunk for more than 100 ticks.
bool UpdateBacklogWatch(TrafficCounters& c);

// Fill level and overflow check of the housekeeping tick. Writes "Input buffer
// overflow" when the maximum first reaches 99.999 %. Returns true when a new
// maximum above 99.9 % paints the status line yellow for this tick.
bool UpdateFillLevel(TrafficCounters& c, double fillPercent, EventLog& events, TimeStamp now);

// Button "R" beside the status line.
void ResetTrafficCounters(TrafficCounters& c);

// "Lost data: 123"
std::string LostDataText(uint64_t lostBytes);

// Operating time "dddd:hh:mm" of whole minutes between start and now.
std::string OperatingTimeText(TimeStamp start, TimeStamp now);

}  // namespace lorvex
