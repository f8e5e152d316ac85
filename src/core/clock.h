#pragma once
// The one source of the current time. The program uses SystemClock; tests use
// ManualClock to run pauses, alerts and timers without sleeping.

#include <atomic>
#include <cstdint>

#include "core/time_stamp.h"

namespace lorvex {

class Clock {
 public:
  virtual ~Clock() = default;
  // Current local date-time; may be called from any thread.
  virtual TimeStamp Now() const = 0;
  int64_t NowWeekMillis() const { return WeekMillis(Now()); }
};

class SystemClock final : public Clock {
 public:
  TimeStamp Now() const override;
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(TimeStamp start = EncodeTimeStamp(2026, 12, 14, 12, 0, 0)) : now_(start) {}
  TimeStamp Now() const override { return now_.load(); }
  void Set(TimeStamp t) { now_.store(t); }
  void AdvanceMillis(int64_t ms) {
    now_.store(now_.load() + static_cast<double>(ms) / static_cast<double>(kMillisPerDay));
  }

 private:
  std::atomic<TimeStamp> now_;
};

}  // namespace lorvex
