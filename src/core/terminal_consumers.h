#pragma once
// The consumers of the main port's packets and log lines that MainTerminal
// owns, gathered behind the pump's and the main log's plug-in interfaces.

#include <functional>
#include <string_view>
#include <utility>

#include "logfiles/log_recording.h"
#include "receive/log_rules.h"
#include "receive/main_log.h"
#include "receive/receive_pump.h"

namespace lorvex {

// Hand-offs of received packets to the subsystems that take them.
class TerminalConsumers final : public LogRulesConsumers {
 public:
  TerminalConsumers(LogRules& rules, LogRecording& recording)
      : LogRulesConsumers(rules), recording_(recording) {}
  void BinaryLogPacket(const uint8_t* bytes, std::size_t n) override {
    recording_.WriteReceived(bytes, n);
  }
  // Hand-off 9, the "After answering" sending mode.
  void SetAfterAnswer(std::function<void()> afterAnswer) { afterAnswer_ = std::move(afterAnswer); }
  void AfterAnswer() override {
    if (afterAnswer_) afterAnswer_();
  }

 private:
  LogRecording& recording_;
  std::function<void()> afterAnswer_;
};

// Every line written to the main log goes to the text log file and, when one
// is attached, to a listener (the console of the command-line program).
class TextLogFanout final : public TextLogSink {
 public:
  explicit TextLogFanout(LogRecording& recording) : recording_(recording) {}
  void SetListener(TextLogSink* listener) { listener_ = listener; }
  void WriteTextLogLine(std::string_view prefix, std::string_view text, TimeStamp t,
                        bool received) override {
    recording_.WriteTextLogLine(prefix, text, t, received);
    if (listener_ != nullptr) listener_->WriteTextLogLine(prefix, text, t, received);
  }

 private:
  LogRecording& recording_;
  TextLogSink* listener_ = nullptr;
};

}  // namespace lorvex
