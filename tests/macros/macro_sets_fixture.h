#pragma once
// The main window's settings sets and macro panel without widgets, on a
// settings folder of their own; the main port can be a real pty.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macros/hot_keys.h"
#include "macros/macro_editor.h"
#include "macros/macro_help.h"
#include "macros/macro_panel.h"
#include "macros/settings_sets.h"
#include "support/pty_pair.h"
#include "terminal/settings_session.h"

namespace lorvex::test {

// One run of the program on a settings folder.
struct MacroSetsRun {
  explicit MacroSetsRun(const std::string& folder) : session(folder, terminal) {
    session.StartUp();
    sets.ReadListCmd(session.CurrentSet());
  }

  ManualClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal{clock, prompt};
  SettingsSession session;
  MacroPanel panel{session};
  SettingsSets sets{session, panel};
  HotKeys hotKeys{panel};
  MacroHelp help{session};
  MacroEditor editor{panel, help};
};

class MacroSetsTest : public ::testing::Test {
 protected:
  TerminalSet& Set(int n) { return run.session.config().Sets().At(n); }
  MacroEntry& Macro(int m) { return run.session.Current().macros[static_cast<std::size_t>(m - 1)]; }

  // Commands sent so far, from the send pipeline's history, oldest first.
  std::vector<std::string> SentCommands() {
    std::vector<std::string> out;
    for (std::size_t i = CommandHistory::kEntries; i >= 1; --i) {
      const std::string_view entry = run.terminal.send().history().Entry(i);
      if (!entry.empty()) out.emplace_back(entry);
    }
    return out;
  }

  void ConnectTo(PtyPair& pty) {
    MainPortConnection& c = run.terminal.connection();
    c.SetPortName(pty.SlavePath());
    c.SetBaudText("115200");
    run.terminal.ToggleConnection();
    ASSERT_TRUE(c.IsPortOpen());
  }

  TempDir dir;
  MacroSetsRun run{dir.Path()};
};

}  // namespace lorvex::test
