/*
 * Joins the two file senders for the window: while the timed sender runs, its view and stop take
 * precedence. Otherwise an active immediate send shows the bytes written and left, and is
 * cancelled.
 */
#include "send/file_sending.h"

#include <string>

namespace lorvex {

TimedFileSendView FileSendingView(const TimedFileSender& timed, const FileSendNow& now) {
  TimedFileSendView v = timed.View();
  if (!v.running && now.Active()) {
    v.running = true;
    v.label = "SendFile: " + std::to_string(now.Written()) + " " +
              std::to_string(now.Total() - now.Written());
  }
  return v;
}

void StopFileSending(TimedFileSender& timed, FileSendNow& now) {
  if (timed.Running()) {
    timed.Stop();
  } else {
    now.Cancel();
  }
}

}  // namespace lorvex
