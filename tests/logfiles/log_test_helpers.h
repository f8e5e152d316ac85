#pragma once
// Helpers of the log file tests: a prompt that records every question and
// answers choices from a script, and whole-file reads.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/prompt.h"

namespace lorvex::test {

class ScriptedPrompt final : public Prompt {
 public:
  struct Choice {
    std::string title;
    std::string text;
    std::vector<PromptButton> buttons;
  };
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string& text, bool defaultYes) override {
    messages.push_back(text);
    return defaultYes;
  }
  int AskChoice(const std::string& title, const std::string& text,
                const std::vector<PromptButton>& buttons, int /*defaultIndex*/) override {
    choices.push_back({title, text, buttons});
    return choiceAnswer;
  }
  std::vector<std::string> messages;
  std::vector<Choice> choices;
  int choiceAnswer = -1;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace lorvex::test
