#pragma once
// The sending side of lorvex-cli: the commands given with --send and every
// line read from standard input, sent one after the other through the send
// pipeline, as if typed on the command line and Enter pressed. In "Byte by
// byte" an empty one is Ctrl+Enter on the command line of the sending modes.

#include <deque>
#include <string>

#include "terminal/main_terminal.h"

namespace lorvex::cli {

class CommandSender {
 public:
  CommandSender(MainTerminal& terminal, std::string suffix, SendMode mode)
      : terminal_(terminal), suffix_(std::move(suffix)), mode_(mode) {}

  // A command in UTF-8, queued behind the others.
  void Queue(const std::string& utf8Command);
  // Reads what standard input holds without waiting; queues each full line.
  void PollStandardInput();
  // Sends the next queued command when the pipeline is free.
  void Tick();

  bool InputEnded() const { return inputEnded_; }
  // Nothing queued and nothing on its way to the driver.
  bool AllSent() const { return queue_.empty() && !terminal_.send().IsSending(); }
  // Commands refused (the port closed, an "Error packet"): each was reported.
  int NotSent() const { return notSent_; }

 private:
  MainTerminal& terminal_;
  std::string suffix_;
  SendMode mode_;
  std::deque<std::string> queue_;  // 8-bit code page
  std::string partialLine_;
  bool inputEnded_ = false;
  int notSent_ = 0;
};

}  // namespace lorvex::cli
