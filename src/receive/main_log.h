#pragma once
// The main log: the one entry (MemoUpd) through which every line reaches the
// logs, the pause with its frozen snapshots, clear, copy, the character count
// and the quiet-line background indication.
//
// The checks of the log filter and alerts, the second log and the text log
// file plug in through the small interfaces below; while none is attached,
// every line is shown and nothing else happens.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/time_stamp.h"
#include "receive/log_store.h"
#include "receive/log_window_settings.h"

namespace lorvex {

// The arguments of one MemoUpd call.
struct MemoUpdCall {
  std::string_view prefix;
  std::string_view text;  // the line text (the read mode's form for packets)
  TimeStamp time = 0.0;
  std::string_view ascii;  // the four forms, used by the second log; may be empty
  std::string_view hex;
  std::string_view dec;
  std::string_view custom;
  bool received = true;
  LogColour colour = 0;
  // Additional ports and parsers write one line (in hex) only into the second
  // log. Said explicitly, so that a packet whose ASCII form is empty (only
  // hidden non-printing bytes) is never mistaken for such a call.
  bool secondLogOnly = false;
};

// Result of the message filter for one line.
struct LineDecision {
  bool show = true;
  bool capture = false;  // pause the display after the line is written
};

// Repeat skipping, alerts, auto-clean and the message filter.
class LogLineChecks {
 public:
  virtual ~LogLineChecks() = default;
  // "Skip Reps": true drops the line; otherwise the line becomes the previous
  // text.
  virtual bool SkipRepeat(std::string_view /*text*/) { return false; }
  // Received lines only: substring alert and auto-clean by ASCII / HEX text.
  virtual void CheckReceivedLine(const MemoUpdCall& /*call*/) {}
  // Match counter and filter decision.
  virtual LineDecision Decide(std::string_view /*text*/) { return {}; }
};

// The second log window.
class SecondLogSink {
 public:
  virtual ~SecondLogSink() = default;
  // A second-log-only call: hex is the whole line.
  virtual void WriteSecondLogOnly(std::string_view /*line*/, LogColour /*colour*/) {}
  // Chooses the forms by its own switches and writes them. Called after the
  // filter decision; the choice depends on the second log's settings only.
  virtual void WriteSecondLog(const MemoUpdCall& /*call*/, const LineDecision& /*decision*/) {}
  // The live second log, copied into the second snapshot on pause; null when
  // there is none.
  virtual const LogStore* Store() const { return nullptr; }
  // "Clear log" of the main log zeroes the second log's character count.
  virtual void ResetCharCount() {}
  // Clear logs of auto-clean: empties the live second log and its count.
  virtual void Clear() {}
  // Characters written since its last clear (the size auto-clean).
  virtual int64_t CharCount() const { return 0; }
};

// The text log file.
class TextLogSink {
 public:
  virtual ~TextLogSink() = default;
  // Called for every line written to the main log; the line is prefix + text.
  virtual void WriteTextLogLine(std::string_view /*prefix*/, std::string_view /*text*/,
                                TimeStamp /*t*/, bool /*received*/) {}
};

class MainLog {
 public:
  static constexpr std::string_view kStopLine = ">>>>>>>>>> STOP <<<<<<<<<<";
  static constexpr std::string_view kRunningCaption = "||";
  static constexpr std::string_view kPausedCaption = ">";

  explicit MainLog(const LogWindowSettings& windowSettings);

  void SetLineChecks(LogLineChecks* checks);
  void SetSecondLog(SecondLogSink* second);
  void SetTextLog(TextLogSink* textLog);
  // A program without a log window (the command line) keeps no lines: they
  // still reach the text log and the listeners, and are counted.
  void SetKeepLines(bool keep) { keepLines_ = keep; }
  // Only the second log reads the four forms of a line.
  bool WantsAllTextForms() const { return secondLog_ != &defaultSecondLog_; }
  // The attached second log (a do-nothing one while none is attached).
  SecondLogSink& SecondLog() const { return *secondLog_; }

  // The only way to write into the logs.
  void MemoUpd(const MemoUpdCall& call);
  // Positional form; the second-log-only call is recognised by an empty
  // prefix, line text and ASCII text together with a non-empty hex text.
  void MemoUpd(std::string_view prefix, std::string_view text, TimeStamp t,
               std::string_view ascii, std::string_view hex, std::string_view dec,
               std::string_view custom, bool received, LogColour colour);
  // Writes one line only into the second log.
  void MemoUpdSecondLogOnly(std::string_view line, LogColour colour);

  // The pause button (sendAnsBTStartStop): pauses or resumes.
  void TogglePause();
  // Pauses unless already paused (the "Capture" filter).
  void PauseLog();
  bool Paused() const { return paused_; }
  std::string_view PauseCaption() const { return paused_ ? kPausedCaption : kRunningCaption; }
  // The "Second log" button is disabled while paused.
  bool SecondLogButtonEnabled() const { return !paused_; }

  // "Clear log" (sendAnsBTBTLog): empties the log and both snapshots, zeroes
  // the main and second log character counts.
  void ClearLogAndSnapshots();
  // Clear logs of auto-clean and of "clear before send": empties the live main
  // and second logs and zeroes both counts; snapshots stay.
  void ClearLogs();
  // "Copy log": the whole text of the live main log.
  std::string CopyText() const { return live_.AllText(); }

  // Characters appended since the last clear (ctxt1, size auto-clean).
  int64_t CharCount() const { return charCount_; }

  // The live log keeps receiving while paused.
  const LogStore& Live() const { return live_; }
  // Frozen copies taken at pause, each ending with an empty line and the stop
  // line.
  const LogStore& Snapshot() const { return snapshot_; }
  const LogStore& SecondSnapshot() const { return secondSnapshot_; }
  // What the main log area shows: the snapshot while paused, else the live log.
  const LogStore& Displayed() const { return paused_ ? snapshot_ : live_; }

  // Quiet indication. Every driver read restarts the countdown with quiet time
  // x 10 housekeeping ticks.
  void RestartQuietCountdown();
  // Housekeeping tick: counts down and returns the background both logs should
  // have (the background or the quiet colour).
  LogColour HousekeepingTick(bool connectedIndication);
  bool QuietShown() const { return quietShown_; }
  int32_t QuietCountdown() const { return quietCountdown_; }

 private:
  void TakeSnapshots();

  const LogWindowSettings& windowSettings_;
  LogLineChecks defaultChecks_;
  SecondLogSink defaultSecondLog_;
  TextLogSink defaultTextLog_;
  LogLineChecks* checks_ = &defaultChecks_;
  SecondLogSink* secondLog_ = &defaultSecondLog_;
  TextLogSink* textLog_ = &defaultTextLog_;

  LogStore live_;
  LogStore snapshot_;
  LogStore secondSnapshot_;
  bool paused_ = false;
  bool keepLines_ = true;
  int64_t charCount_ = 0;

  int32_t quietCountdown_ = 0;
  bool quietShown_ = false;
};

}  // namespace lorvex
