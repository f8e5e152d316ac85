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
  // Milliseconds that only go forward (not the date-time, which the user may
  // set back): the measure of bounded waits. Only differences count. Any thread.
  virtual int64_t SteadyMillis() const;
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
    advanced_.fetch_add(ms);
  }
  // The real steady time plus every advance: a bounded wait ends by itself in
  // a test that does not move the clock, and at once when the test moves it
  // past the bound (from another thread while the wait runs).
  int64_t SteadyMillis() const override { return Clock::SteadyMillis() + advanced_.load(); }

 private:
  std::atomic<TimeStamp> now_;
  std::atomic<int64_t> advanced_{0};
};

}  // namespace lorvex
