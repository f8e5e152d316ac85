/*
 * Runs the log recording. StartLog turns the dialog's choice into full paths and hands them to
 * StartRecording, which stops any earlier recording and opens the binary file, then the text file.
 * While recording, the write calls pass data to the two files. Any refused write or close goes to
 * FailWrite, which writes an event, queues a message and stops both files. Tick flushes the
 * buffers once 500 ms have passed, shows the queued messages and reports each stop once. The file
 * names outlive the recording and serve the status line and the "Open LOG file?" question.
 */
#include "logfiles/log_recording.h"

#include <cmath>

#include "core/code_page.h"
#include "logfiles/log_file.h"

namespace lorvex {
namespace {

constexpr std::string_view kStartCaptionFirst = "Start Log";
constexpr std::string_view kStartCaption = "Start log";
constexpr std::string_view kStopCaption = "Stop log";

std::string_view KindWord(bool text) { return text ? "text" : "bin"; }

}  // namespace

LogRecording::LogRecording(const Clock& clock, EventLog& events, Prompt& prompt)
    : clock_(clock), events_(events), prompt_(prompt) {}

// Files still open at destruction keep what was buffered; the owner stops the
// recording first at a normal exit, which also writes the stop events.
LogRecording::~LogRecording() = default;

// "Start Log" with a capital L is shown only until the first stop sets stoppedOnce_.
std::string_view LogRecording::StartLogCaption() const {
  if (recording_) return kStopCaption;
  return stoppedOnce_ ? kStartCaption : kStartCaptionFirst;
}

std::string LogRecording::StoppedStatus() const {
  return "Logging stop ( " + PathText(textFileName_) + " " + PathText(binaryFileName_) + " )";
}

const std::string& LogRecording::FileName(Kind kind) const {
  return kind == Kind::kText ? textFileName_ : binaryFileName_;
}

// An event about a file: its path shown as text.
void LogRecording::WriteEvent(std::string_view first, std::string_view path) {
  std::string message(first);
  message.append(PathText(path));
  events_.WriteLogEvent(message, clock_.Now());
}

Error LogRecording::StartLog(const LogNameChoice& choice, std::string& logDir) {
  // A choice with both kinds unticked, or with a kind that has no direction ticked, fails before
  // the folder is checked or changed.
  if (!choice.RecordsText() && !choice.RecordsBinary()) {
    return Error::Make(ErrorCode::kUsage, "Nothing to record");
  }
  // logDir is changed in place, so the caller's setting holds the program folder afterwards; an
  // empty logDir stays empty, and only the folder used falls back to programDir_.
  if (!logDir.empty() && !IsExistingDirectory(logDir)) {
    prompt_.ShowMessage(std::string(kWrongDirectoryMessage));
    logDir = programDir_;
  }
  const std::string& folder = logDir.empty() ? programDir_ : logDir;
  RecordingRequest request;
  if (choice.RecordsBinary()) {
    request.binaryPath =
        JoinFolder(folder, SafeLogFileName(choice.prefix, choice.binaryExtension));
    request.binary = {choice.binaryTx, choice.binaryRx};
  }
  if (choice.RecordsText()) {
    request.textPath = JoinFolder(folder, SafeLogFileName(choice.prefix, choice.textExtension));
    request.text = {choice.textTx, choice.textRx, choice.saveDelay};
  }
  return StartRecording(request);
}

Error LogRecording::StartRecording(const RecordingRequest& request) {
  if (request.textPath.empty() && request.binaryPath.empty()) {
    return Error::Make(ErrorCode::kUsage, "Nothing to record");
  }
  // Stop closes the previous files and writes their stop events before the names are cleared, so a
  // second start ends the first recording.
  Stop();
  textFileName_.clear();
  binaryFileName_.clear();
  writeFailed_ = false;
  Error firstError;
  // The binary file is created first, so its event comes before the text file's; a failure is
  // shown, logged and its name cleared, and the other kind is still tried.
  if (!request.binaryPath.empty()) {
    binaryFileName_ = request.binaryPath;
    if (Error e = binary_.Create(binaryFileName_, request.binary); e.failed()) {
      prompt_.ShowMessage(e.message);
      WriteEvent("Error create bin file ", binaryFileName_);
      binaryFileName_.clear();
      if (!firstError.failed()) firstError = e;
    } else {
      WriteEvent("Start write bin file ", binaryFileName_);
    }
  }
  if (!request.textPath.empty()) {
    textFileName_ = request.textPath;
    if (Error e = text_.Create(textFileName_, request.text); e.failed()) {
      prompt_.ShowMessage(e.message);
      WriteEvent("Error create text file ", textFileName_);
      textFileName_.clear();
      if (!firstError.failed()) firstError = e;
    } else {
      WriteEvent("Start write text file ", textFileName_);
    }
  }
  // Every requested file failed, so recording_ stays false and the first error is returned.
  if (!text_.IsOpen() && !binary_.IsOpen()) {
    statusText_ = kLogNotWrittenStatus;
    return firstError;
  }
  recording_ = true;
  // The flush interval is measured from the start, so the first flush comes at the first Tick 500
  // ms or more later.
  lastFlush_ = clock_.Now();
  statusText_ = "Log is written to file " + PathText(textFileName_) + " " + PathText(binaryFileName_);
  // When only one file opened, the recording runs, but the other file's failure is still returned.
  return firstError;
}

void LogRecording::Stop() {
  if (!recording_) return;
  recording_ = false;
  stoppedOnce_ = true;
  stoppedSinceTick_ = true;
  // Built while the names are still set; they stay set after stopping so that StopLog can offer
  // them.
  statusText_ = StoppedStatus();
  StopFiles();
  // Shows at once any message that a failing close queued through FailWrite, instead of waiting
  // for the next Tick.
  ShowPendingMessages();
}

void LogRecording::StopFiles() {
  CloseFile(Kind::kText);
  CloseFile(Kind::kBinary);
}

void LogRecording::CloseFile(Kind kind) {
  const bool text = kind == Kind::kText;
  if (!(text ? text_.IsOpen() : binary_.IsOpen())) return;
  const Error e = text ? text_.Close() : binary_.Close();
  if (e.failed()) {
    FailWrite(kind, e);
    return;
  }
  WriteEvent(text ? "Stop write text file " : "Stop write bin file ", FileName(kind));
}

std::string LogRecording::StopLog() {
  Stop();
  const std::vector<PromptButton> buttons = {
      {"Text log", !textFileName_.empty()},
      {"Bin Log", !binaryFileName_.empty()},
      {"No", true},
  };
  const std::string caption(kOpenLogFileCaption);
  const int answer = prompt_.AskChoice(caption, caption, buttons, kOpenNoLog);
  // The enabled check drops an answer that names a kind with no file; such an answer returns
  // empty, as "No" does.
  if (answer == kOpenTextLog && buttons[0].enabled) return textFileName_;
  if (answer == kOpenBinLog && buttons[1].enabled) return binaryFileName_;
  return {};
}

void LogRecording::FailWrite(Kind kind, const Error& error) {
  const bool text = kind == Kind::kText;
  std::string event = "Error write ";
  event += KindWord(text);
  event += " file ";
  event += PathText(FileName(kind));
  event += ": ";
  event += SystemErrorText(text ? text_.File().LastErrno() : binary_.File().LastErrno());
  events_.WriteLogEvent(event, clock_.Now());
  pendingMessages_.push_back(error.message + ". Logging stopped");
  writeFailed_ = true;
  // recording_ is cleared before StopFiles, so a close failing inside it calls FailWrite again
  // only to add its event and message, without stopping twice.
  if (recording_) {
    recording_ = false;
    stoppedOnce_ = true;
    stoppedSinceTick_ = true;
    statusText_ = StoppedStatus();
    StopFiles();
  }
}

void LogRecording::ShowPendingMessages() {
  // Taken out first: a message box may run a nested loop that writes again.
  std::vector<std::string> messages;
  messages.swap(pendingMessages_);
  for (const std::string& m : messages) prompt_.ShowMessage(m);
}

void LogRecording::WriteTextLogLine(std::string_view prefix, std::string_view text, TimeStamp t,
                                    bool received) {
  // Writes after a stop or a failure are dropped without an error.
  if (!recording_) return;
  if (Error e = text_.WriteLine(prefix, text, t, received); e.failed()) FailWrite(Kind::kText, e);
}

void LogRecording::WriteReceived(const uint8_t* bytes, std::size_t n) {
  if (!recording_) return;
  if (Error e = binary_.WriteReceived(bytes, n); e.failed()) FailWrite(Kind::kBinary, e);
}

void LogRecording::WriteSent(const uint8_t* bytes, std::size_t n) {
  if (!recording_) return;
  if (Error e = binary_.WriteSent(bytes, n); e.failed()) FailWrite(Kind::kBinary, e);
}

bool LogRecording::Tick() {
  if (recording_) {
    const TimeStamp now = clock_.Now();
    // Rounded: stamps resolve milliseconds but their difference is inexact.
    const int64_t elapsedMs =
        std::llround((now - lastFlush_) * static_cast<double>(kMillisPerDay));
    // A clock set back counts as due, so the buffers are never held longer.
    if (elapsedMs < 0 || elapsedMs >= kFlushIntervalMs) {
      // Stamps 499 ms apart wait; 500 ms or more flush both files, and lastFlush_ starts the next
      // interval.
      lastFlush_ = now;
      if (Error e = text_.Flush(); e.failed()) FailWrite(Kind::kText, e);
      if (Error e = binary_.Flush(); e.failed()) FailWrite(Kind::kBinary, e);
    }
  }
  ShowPendingMessages();
  // Read and cleared so that each stop is reported by one Tick only, even a stop caused by this
  // Tick's own flush.
  const bool stopped = stoppedSinceTick_;
  stoppedSinceTick_ = false;
  return stopped;
}

}  // namespace lorvex
