#pragma once
// What the main port's reader thread has done since the pump last asked: the
// bytes it moved from the driver into the FIFO, when it last read any, and
// the bytes the driver reported dropped before they could be read.

#include <cstdint>

#include "core/time_stamp.h"

namespace lorvex {

struct DriverReadReport {
  uint32_t bytes = 0;            // bytes read since the previous report
  TimeStamp lastReadTime = 0.0;  // stamp of the latest read with bytes; 0 when none
  uint32_t lostBytes = 0;        // dropped by the driver since the previous report
};

}  // namespace lorvex
