#pragma once
// The pace of the "Periodic" sending mode: the period field PeriodTX, the
// period timer TimerPeriod (ticks every millisecond and is due once more than
// the period has passed since the last due tick) and the one-shot timer
// tmrDelay, which starts TimerPeriod one second after start-up and again at
// the end of a pause line "[delay:]".
//
// Times are the clock's: the owner calls Tick() from its 1 ms timer, tests
// move a ManualClock.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/time_stamp.h"

namespace lorvex {

// The rule of the period field: digits only, at most 5 of them; an empty
// field gives 0. Nothing for a text that is not taken.
std::optional<int32_t> ParsePeriodMs(std::string_view text);

class PeriodicTimer {
 public:
  static constexpr int32_t kDefaultPeriodMs = 1000;
  static constexpr int32_t kMaxPeriodMs = 99'999;  // at most 5 digits
  static constexpr std::size_t kPeriodDigits = 5;
  static constexpr int64_t kStartUpDelayMs = 1000;
  // A pause of N ms runs tmrDelay for N - 32 ms, at least 2 ms.
  static constexpr int64_t kPauseShortening = 32;
  static constexpr int64_t kShortestPauseMs = 2;

  // tmrDelay runs from start-up (now) and starts TimerPeriod after a second.
  explicit PeriodicTimer(TimeStamp now);

  // --- The period ----------------------------------------------------------
  // A period the user chose (a value ParsePeriodMs took). The field keeps what
  // was typed: the revision stays.
  void SetPeriodMs(int32_t ms);
  // A stored period (global settings); outside 0..99999 reads as 1000.
  void LoadPeriod(int32_t ms);
  int32_t Period() const { return periodMs_; }
  // The period as the field is to show it after the core changed it; "0"
  // after a pause line.
  const std::string& PeriodText() const { return periodText_; }
  // Counts the changes of the period the user did not make (a pause line, the
  // settings), so the window knows when to show PeriodText() again.
  int PeriodRevision() const { return periodRevision_; }

  // --- TimerPeriod ---------------------------------------------------------
  // Starts TimerPeriod. The start-up one-shot has nothing left to do then and
  // is dropped: firing later it would start a timer that has stopped at the
  // end of a command file in the meantime, and the file would go out again.
  void Start();
  void Stop() { running_ = false; }
  bool Running() const { return running_; }
  // Steps 2 and 3 of a TimerPeriod tick at the week time t: true when more
  // than the period has passed since the last due tick (which t becomes).
  // A week wrap (t below the last due tick) makes the period value the
  // reference.
  bool Due(int64_t t);
  int64_t ReferenceTime() const { return reference_; }

  // --- tmrDelay --------------------------------------------------------------
  // A pause line of n ms: both timers stop, tmrDelay starts with n - 32 ms
  // (2 ms below 36) and the period becomes 0.
  void StartPause(int64_t n, TimeStamp now);
  bool DelayRunning() const { return delayRunning_; }
  // tmrDelay still waits for the first second after start-up; until then it
  // alone starts TimerPeriod when "Periodic" is chosen.
  bool StartUpDelayRunning() const { return delayRunning_ && startUpDelay_; }
  int64_t DelayIntervalMs() const { return delayMs_; }
  // tmrDelay: when its interval has passed it stops and starts TimerPeriod.
  // Returns true when it fired.
  bool TickDelay(TimeStamp now);

 private:
  // A period the core sets itself: the field shows it (a new revision).
  void SetPeriodFromCore(int32_t ms);

  int32_t periodMs_ = kDefaultPeriodMs;
  std::string periodText_ = "1000";
  int periodRevision_ = 0;
  bool running_ = false;
  int64_t reference_ = 0;
  bool delayRunning_ = true;
  bool startUpDelay_ = true;  // tmrDelay runs for the start-up, not for a pause
  int64_t delayMs_ = kStartUpDelayMs;
  TimeStamp delayStart_;
};

}  // namespace lorvex
