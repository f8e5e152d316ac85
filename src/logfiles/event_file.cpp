/*
 * Connects the event log to the events file. As the EventLog's file sink, it writes each line with
 * CR LF and flushes at once. Open tries up to five paths from EventsFilePathForAttempt, while
 * OpenPath takes one given path. Write and close failures are not shown on the spot but kept in
 * pendingMessage_ for Tick, which the owner calls regularly to show them and to learn that the
 * file closed.
 */
#include "logfiles/event_file.h"

#include <utility>

#include "logfiles/log_name.h"

namespace lorvex {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string EventsFilePathForAttempt(const std::string& logDir, const std::string& programDir,
                                     bool previousFound) {
  // The first attempt passes previousFound as true, so a non-empty log folder is tried first; the
  // program folder is used once an attempt found no file there.
  const std::string& folder = logDir.empty() || !previousFound ? programDir : logDir;
  return JoinFolder(folder, kEventsFileName);
}

EventsFile::EventsFile(EventLog& events, const Clock& clock, Prompt& prompt)
    : events_(events), clock_(clock), prompt_(prompt) {
  events_.SetFileSink(this);
}

EventsFile::~EventsFile() { events_.SetFileSink(nullptr); }

void EventsFile::SetProgram(std::string programDir, std::string programTitle) {
  programDir_ = std::move(programDir);
  programTitle_ = std::move(programTitle);
}

bool EventsFile::Open(EventsOpenCause cause, const std::string& logDir, std::string& storedPath) {
  if (file_.IsOpen()) return true;
  writeFailed_ = false;
  attempts_.clear();
  bool exists = true;
  std::string path;
  // Example: with logDir "/logs" holding no Events.txt, attempt 1 creates "/logs/Events.txt"; if
  // that open fails, the later attempts use the program folder. An existing file that cannot be
  // opened is tried again at the same path.
  for (int attempt = 0; attempt < kEventsFileAttempts; ++attempt) {
    path = EventsFilePathForAttempt(logDir, programDir_, exists);
    attempts_.push_back(path);
    exists = IsExistingFile(path);
    const Error e = file_.Open(path, exists ? LogFileMode::kAppend : LogFileMode::kReplace);
    if (!e.failed()) break;
  }
  if (!file_.IsOpen()) {
    ShowOpenFailure(cause, file_.LastErrno());
    // The file is not open, so this event can reach only the memo.
    events_.WriteLogEvent("Error start write log event", clock_.Now());
    return false;
  }
  // This is checked before storedPath is overwritten, so the creation event is written only when
  // no path was stored before.
  if (storedPath.empty()) {
    events_.WriteLogEvent("The log file was created in the program " + programTitle_,
                          clock_.Now());
  }
  if (cause == EventsOpenCause::kUserTicked) {
    events_.WriteLogEvent("Start write log event", clock_.Now());
  }
  storedPath = path;
  return true;
}

Error EventsFile::OpenPath(const std::string& path) {
  if (file_.IsOpen()) return {};
  writeFailed_ = false;
  attempts_.assign(1, path);
  return file_.Open(path, IsExistingFile(path) ? LogFileMode::kAppend : LogFileMode::kReplace);
}

void EventsFile::ShowOpenFailure(EventsOpenCause cause, int err) {
  std::string message = cause == EventsOpenCause::kUserTicked
                            ? std::string("Error accessing the log file :")
                            : "Error accessing the log file \"" + std::string(kEventsFileName) +
                                  "\": ";
  message += std::to_string(err);
  prompt_.ShowMessage(message);
}

void EventsFile::Close() {
  if (!file_.IsOpen()) return;
  // Written before closing so that the line still reaches the file.
  events_.WriteLogEvent("Stop write log", clock_.Now());
  CloseAtExit();
}

void EventsFile::CloseAtExit() {
  if (!file_.IsOpen()) return;
  // Each line was flushed as it was written, so only the close itself can
  // fail; the message waits for the next tick like a failed write's.
  if (Error e = file_.Close(); e.failed()) pendingMessage_ = e.message;
  closedSinceTick_ = true;
}

void EventsFile::WriteEventLine(std::string_view line) {
  if (!file_.IsOpen()) return;
  Error e = file_.Write(line);
  // Stops at the first failure, by which time LogFile has already closed the file.
  if (!e.failed()) e = file_.Write(kLineEnd);
  if (!e.failed()) e = file_.Flush();
  if (e.failed()) {
    // The file is closed by now; the message waits for the next tick so that
    // no message box opens in the middle of somebody's event.
    pendingMessage_ = e.message;
    closedSinceTick_ = true;
    writeFailed_ = true;
  }
}

bool EventsFile::Tick() {
  if (!pendingMessage_.empty()) {
    std::string message;
    // Swapping empties pendingMessage_ first, so each message is shown once.
    message.swap(pendingMessage_);
    prompt_.ShowMessage(message);
    events_.WriteLogEvent("Error write log event", clock_.Now());
  }
  const bool closed = closedSinceTick_;
  closedSinceTick_ = false;
  return closed;
}

}  // namespace lorvex
