#pragma once
// Where the emulator's answers go. The program sends them through the send
// pipeline; tests give a recorder, so the emulator runs without a port.

#include <string_view>

#include "send/send_pipeline.h"

namespace lorvex {

class AnswerSender {
 public:
  virtual ~AnswerSender() = default;
  // True while a previous send is still in progress; nothing is sent then.
  virtual bool IsSending() const = 0;
  // One answer: the text after template replacement, its tail, its mode.
  virtual void Send(std::string_view text, std::string_view tail, bool hex) = 0;
};

// SendPortData of the main port's pipeline; answers are not recorded in the
// command history.
class PipelineAnswerSender final : public AnswerSender {
 public:
  explicit PipelineAnswerSender(SendPipeline& pipeline) : pipeline_(pipeline) {}
  bool IsSending() const override { return pipeline_.IsSending(); }
  void Send(std::string_view text, std::string_view tail, bool hex) override {
    pipeline_.SendPortData(text, tail, hex ? SendMode::kHex : SendMode::kAscii, false);
  }

 private:
  SendPipeline& pipeline_;
};

}  // namespace lorvex
