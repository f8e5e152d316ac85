#pragma once
// The two ways of sending a file seen from the window's three controls: the
// button "Send File..." / "Stop send", the pause button and the label.

#include "send/file_send_now.h"
#include "send/timed_file_sender.h"

namespace lorvex {

// "Send File..." while running, or a "[sendfile:]" file on its way: the
// button shows "Stop send" and the label the progress.
TimedFileSendView FileSendingView(const TimedFileSender& timed, const FileSendNow& now);
// "Stop send": stops the timed sending, or cancels the "[sendfile:]" file.
void StopFileSending(TimedFileSender& timed, FileSendNow& now);

}  // namespace lorvex
