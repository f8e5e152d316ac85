#pragma once
// The main port's traffic counters and the status line built from them.
// LostBytes is kept by the receive FIFO (see receive/receive_fifo.h): what its
// resets emptied and what the driver reported dropped. The FIFO itself never
// drops a byte; when it is full the reader leaves the bytes in the driver.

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
  uint64_t DriverLost = 0;     // bytes the driver reported dropped (UART overrun, full buffer)
  double MaxFillPercent = 0.0;
  int32_t PreviousBacklog = 0;
  uint32_t StaleTicks = 0;
};

// "T:12 R:40960 O:40960 OF:0.0(0.1)%", followed by " Lost:N" once the driver
// has dropped bytes.
std::string StatusLineText(const TrafficCounters& c, double fillPercent);

// Backlog watch of the housekeeping tick. Returns true while the status line is
// to be painted yellow because R - O has not shrunk for more than 100 ticks.
bool UpdateBacklogWatch(TrafficCounters& c);

// Fill level and overflow check of the housekeeping tick. Writes "Input buffer
// overflow" when the maximum first reaches 99.999 %. Returns true when a new
// maximum above 99.9 % paints the status line yellow for this tick.
bool UpdateFillLevel(TrafficCounters& c, double fillPercent, EventLog& events, TimeStamp now);

// True while the status line is to be painted yellow because the driver has
// dropped bytes since the counters were last reset.
inline bool DriverLossShown(const TrafficCounters& c) { return c.DriverLost > 0; }

// Button "R" beside the status line.
void ResetTrafficCounters(TrafficCounters& c);

// "Lost data: 123"
std::string LostDataText(uint64_t lostBytes);

// Operating time "dddd:hh:mm" of whole minutes between start and now.
std::string OperatingTimeText(TimeStamp start, TimeStamp now);

}  // namespace lorvex
