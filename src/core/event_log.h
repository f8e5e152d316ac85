#pragma once
// The event log: the event memo of the main window, optionally mirrored into
// the event file. WriteLogEvent is the one entry for event lines.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "core/time_stamp.h"

namespace lorvex {

// Receives the dated form of each event line (the event file).
class EventFileSink {
 public:
  virtual ~EventFileSink() = default;
  virtual void WriteEventLine(std::string_view line) = 0;
};

// Told when the memo changes (the window's event memo, the CLI's stderr).
class EventLogListener {
 public:
  virtual ~EventLogListener() = default;
  virtual void OnEventLogCleared() = 0;
  virtual void OnEventLineAppended(std::string_view line) = 0;
};

class EventLog {
 public:
  static constexpr std::size_t kMaxLines = 1000;

  void WriteLogEvent(std::string_view message, TimeStamp t);
  // Empties the memo (the statistics reset); the event file keeps its lines.
  void Clear();

  const std::deque<std::string>& Lines() const { return lines_; }
  void SetFileSink(EventFileSink* sink) { fileSink_ = sink; }
  void SetListener(EventLogListener* listener) { listener_ = listener; }

 private:
  std::deque<std::string> lines_;
  EventFileSink* fileSink_ = nullptr;
  EventLogListener* listener_ = nullptr;
};

}  // namespace lorvex
