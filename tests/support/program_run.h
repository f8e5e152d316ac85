#pragma once
// One run of the program without its window: the terminal over a manual
// clock and a recording prompt, with a settings session on a folder.

#include <string>

#include "core/clock.h"
#include "core/prompt.h"
#include "terminal/main_terminal.h"
#include "terminal/settings_session.h"

namespace lorvex::test {

struct ProgramRun {
  ManualClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal{clock, prompt};
  SettingsSession session;
  explicit ProgramRun(const std::string& folder) : session(folder, terminal) {}
};

}  // namespace lorvex::test
