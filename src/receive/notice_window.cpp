/*
 * Keeps the state of one notice showing. Show resets it and records the week-millisecond start,
 * the check box or a close stops the timer, and TimerTick times out after kTimeoutMs.
 */
#include "receive/notice_window.h"

namespace lorvex {

NoticeWindow::NoticeWindow(const Clock& clock) : clock_(clock) {}

void NoticeWindow::Show(int source, std::string_view message) {
  open_ = true;
  source_ = source;
  message_.assign(message);
  checked_ = false;
  doNotNotify_ = false;
  timerRunning_ = true;
  shownAt_ = clock_.NowWeekMillis();
  end_ = NoticeEnd::kStillOpen;
}

void NoticeWindow::SetDoNotNotify(bool checked) {
  if (!open_) return;
  checked_ = checked;
  doNotNotify_ = checked;
  timerRunning_ = false;
}

void NoticeWindow::TimeOut() {
  if (!TimerRunning()) return;
  // The result is set before closing; Close does nothing once closed, so End keeps the first way
  // the showing ended.
  doNotNotify_ = true;
  Close(NoticeEnd::kTimedOut);
}

void NoticeWindow::TimerTick() {
  if (!TimerRunning()) return;
  if (WeekMillisSince(shownAt_, clock_.NowWeekMillis()) >= kTimeoutMs) TimeOut();
}

void NoticeWindow::Close(NoticeEnd end) {
  if (!open_) return;
  open_ = false;
  timerRunning_ = false;
  end_ = end;
}

}  // namespace lorvex
