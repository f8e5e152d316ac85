/*
 * Holds the period of periodic sending and its two timers. Due compares millisecond week times
 * with the last due tick. The one-shot delay converts elapsed TimeStamp days to milliseconds and,
 * once it fires, sets running_. Period changes the core makes go through SetPeriodFromCore, which
 * bumps the revision so the window knows to redraw its field.
 */
#include "send/periodic_sender.h"

namespace lorvex {

PeriodicTimer::PeriodicTimer(TimeStamp now) : delayStart_(now) {}

std::optional<int32_t> ParsePeriodMs(std::string_view text) {
  // Five digits cap the value at 99999, so the loop below cannot overflow int32; an empty text
  // skips the loop and gives 0.
  if (text.size() > PeriodicTimer::kPeriodDigits) return std::nullopt;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

void PeriodicTimer::SetPeriodMs(int32_t ms) {
  periodMs_ = ms;
  periodText_ = std::to_string(ms);
}

void PeriodicTimer::LoadPeriod(int32_t ms) {
  SetPeriodFromCore(ms < 0 || ms > kMaxPeriodMs ? kDefaultPeriodMs : ms);
}

void PeriodicTimer::SetPeriodFromCore(int32_t ms) {
  SetPeriodMs(ms);
  ++periodRevision_;
}

void PeriodicTimer::Start() {
  running_ = true;
  // Only the start-up one-shot is dropped here; a pause delay keeps running.
  if (StartUpDelayRunning()) delayRunning_ = false;
  startUpDelay_ = false;
}

bool PeriodicTimer::Due(int64_t t) {
  // Example: with a period of 1000 and a reference of 5000, t = 6000 is not due (1000 is not more
  // than 1000), while t = 6001 is due and becomes the new reference.
  if (t < reference_) reference_ = periodMs_;
  if (t - reference_ <= periodMs_) return false;
  reference_ = t;
  return true;
}

void PeriodicTimer::StartPause(int64_t n, TimeStamp now) {
  running_ = false;
  // Example: n = 100 runs the delay for 68 ms, and n = 35 runs it for 2 ms.
  delayMs_ = n < kPauseShortening + 4 ? kShortestPauseMs : n - kPauseShortening;
  delayStart_ = now;
  delayRunning_ = true;
  startUpDelay_ = false;
  // The pause also sets the period to 0 and bumps the revision, so the window shows "0".
  SetPeriodFromCore(0);
}

bool PeriodicTimer::TickDelay(TimeStamp now) {
  if (!delayRunning_) return false;
  const double elapsedMs = (now - delayStart_) * static_cast<double>(kMillisPerDay);
  // Half a millisecond of slack absorbs the rounding of the day fraction.
  if (elapsedMs < static_cast<double>(delayMs_) - 0.5) return false;
  delayRunning_ = false;
  startUpDelay_ = false;
  running_ = true;
  return true;
}

}  // namespace lorvex
