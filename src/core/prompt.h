#pragma once
// Modal questions and messages. The GUI shows message boxes; tests and the
// command-line program answer without waiting for anybody.

#include <string>
#include <vector>

namespace lorvex {

// One button of a question with several answers.
struct PromptButton {
  std::string caption;
  bool enabled = true;
};

class Prompt {
 public:
  virtual ~Prompt() = default;
  // A message box with one OK button; text in the 8-bit code page.
  virtual void ShowMessage(const std::string& text) = 0;
  // A yes/no question; returns the answer (defaultYes when nobody answers).
  virtual bool AskYesNo(const std::string& text, bool defaultYes) = 0;
  // A small window titled `title` showing `text` with several buttons; returns
  // the index of the button pressed, or -1 when the window was closed without
  // one. Disabled buttons cannot be pressed. A prompt that cannot ask anybody
  // returns defaultIndex (the button with the focus, or -1).
  virtual int AskChoice(const std::string& /*title*/, const std::string& /*text*/,
                        const std::vector<PromptButton>& /*buttons*/, int defaultIndex) {
    return defaultIndex;
  }
};

// Writes every message to standard error and answers with the default.
class StderrPrompt final : public Prompt {
 public:
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text, bool defaultYes) override;
};

// Records what was asked; answers with a preset answer or the default.
class RecordingPrompt final : public Prompt {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string& text, bool defaultYes) override {
    questions.push_back(text);
    return useDefault ? defaultYes : answer;
  }
  int AskChoice(const std::string&, const std::string&, const std::vector<PromptButton>&,
                int defaultIndex) override {
    return choice >= -1 ? choice : defaultIndex;
  }
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  bool useDefault = true;
  bool answer = false;
  int choice = -2;  // the button AskChoice presses; below -1 the default one
};

}  // namespace lorvex
