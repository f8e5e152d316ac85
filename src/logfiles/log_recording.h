#pragma once
// The recording of the main port's traffic ("Start Log" / "Stop log"): the
// text log of the shown lines and the binary log of the raw bytes, their
// names, their events and the "Open LOG file?" question.
//
// The writes come from the receive path and the send pipeline and only copy
// into the files' buffers. The owner calls Tick() at least every 100 ms; it
// writes the buffers out about twice a second, so a crash loses well under a
// second of log. A file the disk refuses (full disk, removed medium) stops the
// whole recording at once; its message is shown at the next Tick(), outside
// the receive path. The main log goes on either way.
//
// Texts are in the 8-bit code page; paths and file names are the file
// system's bytes (see log_file.h) and become text only in the status line and
// the event lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/error.h"
#include "core/event_log.h"
#include "core/prompt.h"
#include "logfiles/binary_log.h"
#include "logfiles/log_name.h"
#include "logfiles/text_log.h"
#include "receive/main_log.h"

namespace lorvex {

inline constexpr std::string_view kWrongDirectoryMessage = "Wrong directory to save log files!";
inline constexpr std::string_view kOpenLogFileCaption = "Open LOG file?";
inline constexpr std::string_view kLogNotWrittenStatus = "Log file is not written";

// A recording with full paths; an empty path leaves that kind out.
struct RecordingRequest {
  std::string textPath;
  std::string binaryPath;
  TextLogOptions text;
  BinaryLogOptions binary;
};

// The answer of "Open LOG file?".
enum OpenLogAnswer : int { kOpenTextLog = 0, kOpenBinLog = 1, kOpenNoLog = 2 };

class LogRecording final : public TextLogSink {
 public:
  static constexpr int64_t kFlushIntervalMs = 500;

  LogRecording(const Clock& clock, EventLog& events, Prompt& prompt);
  ~LogRecording() override;
  LogRecording(const LogRecording&) = delete;
  LogRecording& operator=(const LogRecording&) = delete;

  // The program's own folder: used when the log folder is empty or missing.
  void SetProgramDir(std::string dir) { programDir_ = std::move(dir); }
  const std::string& ProgramDir() const { return programDir_; }

  // "Start Log" while idle, after OK of the log name dialog. logDir is the
  // "Log files dir:" of the global settings; a folder that does not exist is
  // replaced there by the program's folder, with "Wrong directory to save log
  // files!". A file that cannot be created is reported and left out; the
  // recording runs when at least one file is open. Returns the first failure.
  Error StartLog(const LogNameChoice& choice, std::string& logDir);
  // Starts a recording into full paths, without the dialog (the command-line
  // program); the same files, events and failures as StartLog.
  Error StartRecording(const RecordingRequest& request);
  // "Stop log": stops, asks "Open LOG file?" and returns the file the user
  // wants to view ("Text log", "Bin Log"), or an empty text for "No".
  std::string StopLog();
  // Stops without the question (program exit, the command-line program).
  void Stop();

  // MemoUpd step 7: every line written to the main log.
  void WriteTextLogLine(std::string_view prefix, std::string_view text, TimeStamp t,
                        bool received) override;
  // Hand-off 2 of the receive pump: a received packet's bytes.
  void WriteReceived(const uint8_t* bytes, std::size_t n);
  // The send pipeline: the bytes of a packet written to the main port.
  void WriteSent(const uint8_t* bytes, std::size_t n);

  // Writes the buffers out when due and shows the message of a failed write.
  // True when the recording stopped since the last tick, so that the window
  // refreshes the StartLog caption and STLog.
  bool Tick();

  bool Recording() const { return recording_; }  // the Tag of StartLog
  // A write or the closing of a file of the last recording failed ("Logging
  // stopped"): the file lacks data. Cleared by the next start.
  bool WriteFailed() const { return writeFailed_; }
  bool TextLogOpen() const { return text_.IsOpen(); }
  bool BinaryLogOpen() const { return binary_.IsOpen(); }
  // Names of the last recording's files; empty when that kind was not recorded.
  const std::string& TextFileName() const { return textFileName_; }
  const std::string& BinaryFileName() const { return binaryFileName_; }
  // Caption of StartLog: "Start Log" at first, then "Stop log" / "Start log".
  std::string_view StartLogCaption() const;
  // STLog's caption and hint.
  const std::string& StatusText() const { return statusText_; }

 private:
  enum class Kind { kText, kBinary };

  void CreateFile(Kind kind, const std::string& path, Error& firstError);
  // A write the disk refused: event, recording stopped, message for Tick.
  void FailWrite(Kind kind, const Error& error);
  void CloseFile(Kind kind);
  void StopFiles();
  void ShowPendingMessages();
  void WriteEvent(std::string_view first, std::string_view path);
  std::string StoppedStatus() const;
  const std::string& FileName(Kind kind) const;

  const Clock& clock_;
  EventLog& events_;
  Prompt& prompt_;
  std::string programDir_;

  TextLog text_;
  BinaryLog binary_;
  bool recording_ = false;
  bool stoppedOnce_ = false;
  bool stoppedSinceTick_ = false;
  bool writeFailed_ = false;
  std::string textFileName_;
  std::string binaryFileName_;
  std::string statusText_{kLogNotWrittenStatus};
  TimeStamp lastFlush_ = 0.0;
  std::vector<std::string> pendingMessages_;
};

}  // namespace lorvex
