#include "receive/main_log.h"

namespace lorvex {

MainLog::MainLog(const LogWindowSettings& windowSettings) : windowSettings_(windowSettings) {}

void MainLog::SetLineChecks(LogLineChecks* checks) {
  checks_ = checks != nullptr ? checks : &defaultChecks_;
}

void MainLog::SetSecondLog(SecondLogSink* second) {
  secondLog_ = second != nullptr ? second : &defaultSecondLog_;
}

void MainLog::SetTextLog(TextLogSink* textLog) {
  textLog_ = textLog != nullptr ? textLog : &defaultTextLog_;
}

void MainLog::MemoUpd(std::string_view prefix, std::string_view text, TimeStamp t,
                      std::string_view ascii, std::string_view hex, std::string_view dec,
                      std::string_view custom, bool received, LogColour colour) {
  const bool secondLogOnly = prefix.empty() && text.empty() && ascii.empty() && !hex.empty();
  MemoUpd(MemoUpdCall{prefix, text, t, ascii, hex, dec, custom, received, colour, secondLogOnly});
}

void MainLog::MemoUpdSecondLogOnly(std::string_view line, LogColour colour) {
  MemoUpdCall call;
  call.hex = line;
  call.colour = colour;
  call.secondLogOnly = true;
  MemoUpd(call);
}

void MainLog::MemoUpd(const MemoUpdCall& call) {
  if (call.secondLogOnly) {
    secondLog_->WriteSecondLogOnly(call.hex, call.colour);
    return;
  }
  if (checks_->SkipRepeat(call.text)) return;
  if (call.received) checks_->CheckReceivedLine(call);
  const LineDecision decision = checks_->Decide(call.text);
  secondLog_->WriteSecondLog(call, decision);
  if (decision.show) {
    if (keepLines_) live_.Append(call.prefix, call.text, call.colour);
    charCount_ += static_cast<int64_t>(call.prefix.size() + call.text.size());
    textLog_->WriteTextLogLine(call.prefix, call.text, call.time, call.received);
  }
  if (decision.capture) PauseLog();
}

void MainLog::TogglePause() {
  if (paused_) {
    paused_ = false;
    return;
  }
  PauseLog();
}

void MainLog::PauseLog() {
  if (paused_) return;
  paused_ = true;
  TakeSnapshots();
}

void MainLog::TakeSnapshots() {
  // The frozen views are plain text: the stop lines take the received colour.
  const LogColour colour = windowSettings_.receivedColour;
  snapshot_.Assign(live_);
  snapshot_.Append("", colour);
  snapshot_.Append(kStopLine, colour);
  secondSnapshot_.Clear();
  if (const LogStore* second = secondLog_->Store()) {
    secondSnapshot_.Assign(*second);
    secondSnapshot_.Append("", colour);
    secondSnapshot_.Append(kStopLine, colour);
  }
}

void MainLog::ClearLogAndSnapshots() {
  live_.Clear();
  snapshot_.Clear();
  secondSnapshot_.Clear();
  charCount_ = 0;
  secondLog_->ResetCharCount();
}

void MainLog::ClearLogs() {
  live_.Clear();
  charCount_ = 0;
  secondLog_->Clear();
}

void MainLog::RestartQuietCountdown() { quietCountdown_ = windowSettings_.quietSeconds * 10; }

LogColour MainLog::HousekeepingTick(bool connectedIndication) {
  if (windowSettings_.quietIndication) {
    if (quietCountdown_ > 0) {
      --quietCountdown_;
      quietShown_ = quietCountdown_ == 0;
    }
  } else {
    quietShown_ = false;
  }
  if (!connectedIndication) quietShown_ = false;
  return quietShown_ ? windowSettings_.quietColour : windowSettings_.backgroundColour;
}

}  // namespace lorvex
