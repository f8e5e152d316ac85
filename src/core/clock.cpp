/*
 * Gives the local date-time as a fractional day count and a steady millisecond counter that waits
 * are measured with.
 */
#include "core/clock.h"

#include <chrono>
#include <ctime>

namespace lorvex {

int64_t Clock::SteadyMillis() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TimeStamp SystemClock::Now() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  // tm_gmtoff shifts UTC seconds to local time, including daylight saving as localtime_r reports
  // it. At UTC+3 it adds 10800 s before the milliseconds are added.
  const int64_t localMillis =
      (static_cast<int64_t>(ts.tv_sec) + local.tm_gmtoff) * 1000 + ts.tv_nsec / 1'000'000;
  return kUnixEpochDay + static_cast<double>(localMillis) / static_cast<double>(kMillisPerDay);
}

}  // namespace lorvex
