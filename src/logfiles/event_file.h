#pragma once
// The events file "Events.txt": the dated form of every event line, appended
// across runs, one line each ended by CR LF, in the 8-bit code page. Opened
// at start-up when "Write in file" (ChEventWriteInLog) is on and whenever the
// user ticks it; closed when the user unticks it and at exit.
//
// Each event line is written out at once: events are rare and the file should
// hold the last one when the program dies.

#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/event_log.h"
#include "core/prompt.h"
#include "logfiles/log_file.h"

namespace lorvex {

inline constexpr std::string_view kEventsFileName = "Events.txt";
inline constexpr int kEventsFileAttempts = 5;

// Who asked for the file; the failure message differs.
enum class EventsOpenCause { kStartUp, kUserTicked };

// The folder of one attempt: the log folder, or the program's folder when the
// log folder is empty or the previous attempt found no file there.
std::string EventsFilePathForAttempt(const std::string& logDir, const std::string& programDir,
                                     bool previousFound);

class EventsFile final : public EventFileSink {
 public:
  // Attaches itself as the event log's file sink; detaches when destroyed.
  EventsFile(EventLog& events, const Clock& clock, Prompt& prompt);
  ~EventsFile() override;
  EventsFile(const EventsFile&) = delete;
  EventsFile& operator=(const EventsFile&) = delete;

  // The program's own folder and the main window's title (for the event
  // written when no events file path was stored before).
  void SetProgram(std::string programDir, std::string programTitle);

  // Opens the file with up to five attempts. storedPath is the events file
  // path of the global settings: read to know whether one was stored before
  // and set to the path opened. On failure the message is shown, the event
  // "Error start write log event" goes to the memo only and false is
  // returned: the window unticks ChEventWriteInLog again.
  bool Open(EventsOpenCause cause, const std::string& logDir, std::string& storedPath);
  // Opens (appends to) exactly this file, as the command line names it; no
  // attempts elsewhere and no message box.
  Error OpenPath(const std::string& path);
  // ChEventWriteInLog unticked by the user: event "Stop write log", close.
  void Close();
  // At exit, after the last events: closes without an event.
  void CloseAtExit();

  void WriteEventLine(std::string_view line) override;

  // Shows the message of a write the disk refused (the file is closed by
  // then). True when the file closed since the last tick: the window unticks
  // ChEventWriteInLog and drops the memo's border.
  bool Tick();

  bool IsOpen() const { return file_.IsOpen(); }  // also: EventLog has a border
  // A line could not be written since the file was last opened.
  bool WriteFailed() const { return writeFailed_; }
  // The paths tried by the last Open, in order.
  const std::vector<std::string>& Attempts() const { return attempts_; }

 private:
  void ShowOpenFailure(EventsOpenCause cause, int err);

  EventLog& events_;
  const Clock& clock_;
  Prompt& prompt_;
  std::string programDir_;
  std::string programTitle_;
  LogFile file_;
  std::vector<std::string> attempts_;
  std::string pendingMessage_;
  bool closedSinceTick_ = false;
  bool writeFailed_ = false;
};

}  // namespace lorvex
