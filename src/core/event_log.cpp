/*
 * Each event becomes a time-stamped line for the memo and its listener, and a separately dated
 * line for the file sink.
 */
#include "core/event_log.h"

namespace lorvex {

void EventLog::WriteLogEvent(std::string_view message, TimeStamp t) {
  // The test is strictly greater, so the memo grows to 1001 lines before the next write empties
  // it.
  if (lines_.size() > kMaxLines) {
    lines_.clear();
    if (listener_ != nullptr) listener_->OnEventLogCleared();
  }
  std::string line = TimeStampText(true, false, t);
  line += ": ";
  line += message;
  lines_.push_back(line);
  if (listener_ != nullptr) listener_->OnEventLineAppended(lines_.back());
  if (fileSink_ != nullptr) {
    std::string dated = TimeStampText(true, true, t);
    dated += ": ";
    dated += message;
    fileSink_->WriteEventLine(dated);
  }
}

void EventLog::Clear() {
  lines_.clear();
  if (listener_ != nullptr) listener_->OnEventLogCleared();
}

}  // namespace lorvex
