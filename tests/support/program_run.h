#pragma once
// One run of the program without its window: the terminal over a manual
// clock and a recording prompt, with a settings session on a folder.

#include <string>

#include "config/settings_session.h"
#include "core/clock.h"
#include "core/main_terminal.h"
#include "core/prompt.h"

namespace lorvex::test {

struct ProgramRun {
  ManualClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal{clock, prompt};
  SettingsSession session;
  explicit ProgramRun(const std::string& folder) : session(folder, terminal) {}
};

}  // namespace lorvex::test
