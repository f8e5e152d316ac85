/*
 * Tests macro hot keys. One key can belong to several macros, and dispatching it clicks each
 * enabled one in number order. Depending on the sending mode, a click either sends the command
 * over a pseudo-terminal or puts it into the command line. SetUp gives key 'k' to macros 3, 10 and
 * 11 (11 has no command) and 'j' to macro 12, turns hot keys on and shows the set. The last test
 * covers typing a key into a hot key field and the highlight of duplicate keys.
 */
#include "macros/hot_keys.h"

#include <gtest/gtest.h>

#include "macros/macro_sets_fixture.h"

namespace lorvex {
namespace {

using test::MacroSetsTest;
using test::PtyPair;
using std::chrono::milliseconds;

class HotKeysTest : public MacroSetsTest {
 protected:
  void SetUp() override {
    run.terminal.sendingModes().SetMode(SendingMode::kWhenChoosing);
    MacroPanelHooks hooks;
    // Records what each click puts into the command line in manual mode.
    hooks.putIntoCommandLine = [this](const std::string& text) { commandLines.push_back(text); };
    run.panel.SetHooks(hooks);
    Macro(3).command = "THREE";
    Macro(3).hotKey = 'k';
    Macro(10).command = "TEN";
    Macro(10).hotKey = 'k';
    Macro(11).command = "";  // a disabled button is not clicked
    Macro(11).hotKey = 'k';
    Macro(12).command = "OTHER";
    Macro(12).hotKey = 'j';
    run.session.Current().hotKeysOn = true;
    run.panel.ShowSet();
  }

  std::vector<std::string> commandLines;
};

TEST_F(HotKeysTest, OneKeyClicksEveryMacroOnItLowerNumberFirst) {
  PtyPair pty;
  ConnectTo(pty);
  // Returns 2, for macros 3 and 10; macro 11 has an empty command and is not clicked.
  EXPECT_EQ(run.hotKeys.HandleKey('k'), 2);
  // A click that met the packet before it still going out waits its turn.
  ASSERT_TRUE(test::WaitUntil([&] {
    run.terminal.send().SendTick();
    run.panel.SendQueuedClicks();
    return run.panel.QueuedClicks() == 0 && !run.terminal.send().IsSending();
  }));
  EXPECT_EQ(pty.Read(10, milliseconds(2000)), (std::vector<uint8_t>{'T', 'H', 'R', 'E', 'E', '\r',
                                                                      'T', 'E', 'N', '\r'}));
  EXPECT_EQ(SentCommands(), (std::vector<std::string>{"THREE", "TEN"}));

  run.terminal.sendingModes().SetMode(SendingMode::kManual);
  // In manual mode the same key puts both commands into the command line instead of sending them.
  EXPECT_EQ(run.hotKeys.DispatchHotKey('k'), 2);
  EXPECT_EQ(commandLines, (std::vector<std::string>{"THREE", "TEN"}));
}

TEST_F(HotKeysTest, NothingHappensWithHotkeysOffOrForAnUnusedKey) {
  run.terminal.sendingModes().SetMode(SendingMode::kManual);
  EXPECT_EQ(run.hotKeys.DispatchHotKey('x'), 0);
  // Key 0 is the value of a macro without a hot key, and it clicks nothing.
  EXPECT_EQ(run.hotKeys.DispatchHotKey(0), 0);  // macros without a hot key
  EXPECT_TRUE(run.hotKeys.SetHotKeysOn(false));  // focus to "->" in dialog mode
  EXPECT_FALSE(run.session.Current().hotKeysOn);
  EXPECT_EQ(run.hotKeys.DispatchHotKey('k'), 0);
  EXPECT_TRUE(commandLines.empty());
}

TEST_F(HotKeysTest, TypedKeysAreStoredAndDuplicatesHighlighted) {
  (void)run.panel.SelectTab(MacroTab::kHotKeys);
  EXPECT_TRUE(run.hotKeys.HighlightRunning());
  // Only the first typed character is stored.
  run.hotKeys.SetHotKeyText(20, "jx");
  EXPECT_EQ(Macro(20).hotKey, 'j');
  EXPECT_EQ(run.hotKeys.LastHotKey(), 'j');
  run.hotKeys.HighlightTick();
  // Macros 12 and 20 now share 'j' and turn aqua. Macros 3, 10 and 11 share 'k' yet stay white, so
  // the highlight follows the last hot key typed.
  for (int m = 1; m <= kMacroCount; ++m) {
    const bool duplicate = m == 12 || m == 20;
    EXPECT_EQ(run.panel.HotKeyField(m).colour,
              duplicate ? MacroFieldColour::kAqua : MacroFieldColour::kWhite)
        << m;
  }
  run.hotKeys.SetHotKeyText(20, "");
  EXPECT_EQ(Macro(20).hotKey, 0);
  run.hotKeys.HighlightTick();  // an empty field duplicates nothing
  EXPECT_EQ(run.panel.HotKeyField(1).colour, MacroFieldColour::kWhite);

  run.hotKeys.HandleKey(HotKeys::kEscape);  // shows the set again: all white
  EXPECT_EQ(run.panel.HotKeyField(12).colour, MacroFieldColour::kWhite);
  // Escape resets only the colours; the stored keys stay.
  EXPECT_EQ(run.panel.HotKeyField(12).text, "j");
  (void)run.panel.SelectTab(MacroTab::kMacros);
  // Leaving the hot keys tab stops the highlight.
  EXPECT_FALSE(run.hotKeys.HighlightRunning());
}

}  // namespace
}  // namespace lorvex
