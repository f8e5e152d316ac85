#pragma once
// The rules of the notice window TFormEvent ("Event"), without the window: a
// yellow message box, the check box "Do not notify about this event", the
// buttons "Event setup" and "OK" and a 30-second timer. Each showing starts
// with the check box cleared and the result false; the check box sets the
// result and stops the timer; "OK" and "Event setup" close; when the timer
// expires the result becomes true and the window closes by itself.
//
// The timer runs off the injectable Clock: the owner calls TimerTick() now
// and then (the housekeeping tick), or TimeOut() from a real 30 s timer.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/time_stamp.h"

namespace lorvex {

inline constexpr std::string_view kNoticeCaption = "Event";
inline constexpr std::string_view kNoticeDoNotNotifyCaption = "Do not notify about this event";
inline constexpr std::string_view kNoticeEventSetupCaption = "Event setup";
inline constexpr std::string_view kNoticeOkCaption = "OK";

// Source of a notice: 0 for the alerts of the log, 1..16 for the value
// alerts of the HEX parser.
inline constexpr int kLogAlertSource = 0;

// How a showing ended.
enum class NoticeEnd : uint8_t { kStillOpen, kOk, kEventSetup, kTimedOut };

class NoticeWindow {
 public:
  static constexpr int64_t kTimeoutMs = 30'000;

  explicit NoticeWindow(const Clock& clock);

  void Show(int source, std::string_view message);

  bool IsOpen() const { return open_; }
  int Source() const { return source_; }
  const std::string& Message() const { return message_; }  // ctxtreq1
  bool CheckBoxChecked() const { return checked_; }       // chk1
  // The result: true asks not to be notified about this kind again.
  bool DoNotNotify() const { return doNotNotify_; }
  bool TimerRunning() const { return open_ && timerRunning_; }
  NoticeEnd End() const { return end_; }

  // chk1: the result follows the check box; the timer stops for good.
  void SetDoNotNotify(bool checked);
  // Bt2 "OK" (also closing the window by its frame).
  void Acknowledge() { Close(NoticeEnd::kOk); }
  // Bt1 "Event setup": closes; the owner then opens the setup of Source().
  void ChooseEventSetup() { Close(NoticeEnd::kEventSetup); }
  // tmr1 expired: the result becomes true and the window closes.
  void TimeOut();
  // Fires tmr1 once kTimeoutMs have passed since Show while it runs.
  void TimerTick();

 private:
  void Close(NoticeEnd end);

  const Clock& clock_;
  bool open_ = false;
  int source_ = kLogAlertSource;
  std::string message_;
  bool checked_ = false;
  bool doNotNotify_ = false;
  bool timerRunning_ = false;
  int64_t shownAt_ = 0;  // week milliseconds
  NoticeEnd end_ = NoticeEnd::kStillOpen;
};

}  // namespace lorvex
