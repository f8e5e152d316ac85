/*
 * Tests the settings-set selector on the MacroSetsTest fixture. It covers the arrows and the name
 * list across the 100 sets, and the number shown in place of an erased name. It covers live
 * terminal settings being stored into a set when it is left and loaded from the set that is
 * entered, and a capture filter that survives a switch. It also covers the guards on reset, copy
 * and paste, reset's confirmation, and a macro edit that comes back after shutdown and a new run
 * on the same folder. ChooseSet takes a zero-based index, while CurrentSet reports the set number
 * from 1.
 */
#include "macros/settings_sets.h"

#include <gtest/gtest.h>

#include "macros/macro_sets_fixture.h"

namespace lorvex {
namespace {

using test::MacroSetsRun;
using test::MacroSetsTest;

TEST_F(MacroSetsTest, ArrowsAndListFollowTheCurrentSet) {
  struct Case {
    int set;
    bool decEnabled;
    bool incEnabled;
  };
  // "Previous" is disabled only at set 1 and "Next" only at set 100.
  for (const Case c : {Case{1, false, true}, Case{50, true, true}, Case{100, true, false}}) {
    run.sets.ChooseSet(c.set - 1);
    EXPECT_EQ(run.sets.CurrentSet(), c.set);
    EXPECT_EQ(run.sets.CurrentSetIndex(), c.set - 1);
    EXPECT_EQ(run.sets.PreviousSetEnabled(), c.decEnabled) << c.set;
    EXPECT_EQ(run.sets.NextSetEnabled(), c.incEnabled) << c.set;
  }
  // Because the "Next" arrow is disabled at 100, NextSet leaves the current set unchanged.
  run.sets.NextSet();  // disabled at 100
  EXPECT_EQ(run.sets.CurrentSet(), 100);
  run.sets.PreviousSet();
  EXPECT_EQ(run.sets.CurrentSet(), 99);
  EXPECT_EQ(run.sets.SetNames().size(), 100u);
  // An unnamed default set is called "Terminal n", so index 98 holds "Terminal 99".
  EXPECT_EQ(run.sets.SetNames()[98], "Terminal 99");
  EXPECT_EQ(run.panel.NameLabel(), "Terminal 99");
}

// A set whose name is cleared shows its number in brackets in the label, the name edit and the
// list alike.
TEST_F(MacroSetsTest, ErasedSetNameIsShownAsItsNumber) {
  Set(7).name.clear();
  run.sets.ChooseSet(6);
  EXPECT_EQ(run.panel.NameLabel(), "[7]");
  EXPECT_EQ(run.panel.NameEdit(), "[7]");
  EXPECT_EQ(run.sets.SetNames()[6], "[7]");
}

TEST_F(MacroSetsTest, SwitchingCarriesTheLiveSettingsOfEachSet) {
  Set(2).pauseMs = 777;
  Set(2).byteCountOn = true;
  int loaded = 0;
  int switched = 0;
  // The hooks are a command-file query, then a callback for each load, then one that receives the
  // new set number.
  run.sets.SetHooks({{}, [&](int) { ++loaded; }, [&](int n) { switched = n; }});
  run.terminal.separation().pauseMs = 250;  // typed in set 1, not stored yet

  // Leaving set 1 stores its live pause of 250 into Set(1). Entering set 2 loads its 777 and its
  // byte count flag, with one load call and the switch to 2 reported.
  run.sets.NextSet();
  EXPECT_EQ(run.terminal.separation().pauseMs, 777);
  EXPECT_TRUE(run.terminal.separation().byteCountOn);
  EXPECT_EQ(Set(1).pauseMs, 250);  // stored when leaving
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(switched, 2);

  // Coming back restores set 1's stored values, so the pause is 250 again and the byte count flag
  // is off.
  run.sets.PreviousSet();
  EXPECT_EQ(run.terminal.separation().pauseMs, 250);
  EXPECT_FALSE(run.terminal.separation().byteCountOn);
}

TEST_F(MacroSetsTest, ActiveFilterStaysInForceAcrossASwitch) {
  Set(2).logRules.filterText = "OK";
  Set(3).logRules.filterText = "BUSY";
  run.terminal.rules().filter().SetFilterText("ERR");
  run.terminal.rules().settings().global.filterMode = static_cast<int32_t>(FilterMode::kCapture);
  // While the filter mode is capture, a switch keeps the typed "ERR" instead of loading set 2's
  // "OK"; with no filter, moving to set 3 loads "BUSY".
  run.sets.NextSet();
  EXPECT_EQ(run.terminal.rules().filter().FilterText(), "ERR");

  run.terminal.rules().settings().global.filterMode = static_cast<int32_t>(FilterMode::kNoFilter);
  run.sets.NextSet();
  EXPECT_EQ(run.terminal.rules().filter().FilterText(), "BUSY");
}

TEST_F(MacroSetsTest, SelectorPanelGuardsResetCopyAndPaste) {
  bool commandFile = true;
  run.sets.SetHooks({[&] { return commandFile; }, {}, {}});
  // The selector refuses to open while the hook reports a command file loaded.
  run.sets.ToggleSelector();
  EXPECT_FALSE(run.sets.SelectorShown());  // not while a command file is loaded
  commandFile = false;
  run.sets.ToggleSelector();
  EXPECT_TRUE(run.sets.SelectorShown());

  // Nothing works before "Allow these actions:"; paste needs a copy first.
  EXPECT_FALSE(run.sets.ResetSetEnabled());
  EXPECT_FALSE(run.sets.CopySetEnabled());
  // Allowing actions turns the group yellow and enables reset and copy; paste stays off, with the
  // generic hint, until something is copied.
  run.sets.SetAllowActions(true);
  EXPECT_EQ(run.sets.ActionsGroupColour(), MacroFieldColour::kYellow);
  EXPECT_TRUE(run.sets.ResetSetEnabled());
  EXPECT_TRUE(run.sets.CopySetEnabled());
  EXPECT_FALSE(run.sets.PasteSetEnabled());
  EXPECT_EQ(run.sets.PasteHint(), kPasteSetHint);

  run.terminal.separation().pauseMs = 321;  // live, copied with the set
  // Copying takes the live pause of 321 along with set 1, withdraws the permission and names the
  // copied set in the paste hint. Paste is enabled only once actions are allowed again.
  run.sets.CopySet();
  EXPECT_FALSE(run.sets.AllowActions());
  EXPECT_FALSE(run.sets.PasteSetEnabled());
  EXPECT_EQ(run.sets.PasteHint(), "Paste list \"Terminal 1\" from clipboard");
  run.sets.SetAllowActions(true);
  EXPECT_TRUE(run.sets.PasteSetEnabled());

  run.sets.NextSet();
  run.sets.SetAllowActions(true);
  // Pasting into set 2 brings set 1's name and its live pause, then withdraws the permission.
  run.sets.PasteSet();
  EXPECT_EQ(run.sets.CurrentSet(), 2);
  EXPECT_EQ(Set(2).name, "Terminal 1");
  EXPECT_EQ(run.panel.NameLabel(), "Terminal 1");
  EXPECT_EQ(run.terminal.separation().pauseMs, 321);
  EXPECT_FALSE(run.sets.AllowActions());

  // Opening or closing the panel takes the permission back.
  run.sets.SetAllowActions(true);
  // Closing the panel withdraws the permission and puts the group back to the window colour.
  run.sets.ToggleSelector();
  EXPECT_FALSE(run.sets.SelectorShown());
  EXPECT_FALSE(run.sets.AllowActions());
  EXPECT_EQ(run.sets.ActionsGroupColour(), MacroFieldColour::kWindow);
}

TEST_F(MacroSetsTest, ResetAsksFirstAndThenRestoresTheDefaults) {
  // Index 4 makes set 5 current, so Macro(3) and the name edit below touch set 5.
  run.sets.ChooseSet(4);
  Set(5).name = "Modem";
  Macro(3).command = "ATZ";
  run.terminal.separation().pauseMs = 5;
  run.sets.SetAllowActions(true);

  // With the default answer of "no", ResetSet asks one question naming "Modem" and changes
  // nothing.
  EXPECT_FALSE(run.sets.ResetSet());  // the prompt answers "no" by default
  ASSERT_EQ(run.prompt.questions.size(), 1u);
  EXPECT_EQ(run.prompt.questions[0], ResetSetQuestion("Modem"));
  EXPECT_EQ(Set(5).name, "Modem");

  run.prompt.useDefault = false;
  run.prompt.answer = true;
  // A "yes" makes set 5 equal DefaultTerminalSet(5): the label reads "Terminal 5", macro 3 loses
  // its command, the live pause returns to 100, reset needs permission again and the sets are
  // marked changed.
  EXPECT_TRUE(run.sets.ResetSet());
  EXPECT_EQ(Set(5), DefaultTerminalSet(5));
  EXPECT_EQ(run.panel.NameLabel(), "Terminal 5");
  EXPECT_FALSE(run.panel.Button(3).enabled);
  EXPECT_EQ(run.terminal.separation().pauseMs, 100);
  EXPECT_FALSE(run.sets.ResetSetEnabled());
  EXPECT_TRUE(run.session.config().SetsChanged());
}

// The first run edits macro 5 and the name of set 3, then leaves for set 4, which stores those
// edits, and shuts down. The second run on the same folder starts on set 4 and finds set 3's
// edits, with name view still on.
TEST(SettingsSets, MacroEditedInOneSetComesBackAfterARestart) {
  test::TempDir dir;
  {
    MacroSetsRun run(dir.Path());
    run.sets.ChooseSet(2);  // set 3
    (void)run.panel.SelectTab(MacroTab::kEdit);
    run.panel.SetNameView(false);
    run.panel.SetMacroText(5, "AT+CSQ");
    run.panel.SetNameView(true);
    run.panel.SetMacroText(5, "Signal");
    run.panel.EditSetName("GSM modem");
    run.sets.NextSet();  // leaves set 3 for set 4
    EXPECT_FALSE(run.session.Shutdown().failed());
  }
  MacroSetsRun run(dir.Path());
  EXPECT_EQ(run.sets.CurrentSet(), 4);
  run.sets.PreviousSet();
  const MacroEntry& m5 = run.session.Current().macros[4];
  EXPECT_EQ(m5.command, "AT+CSQ");
  EXPECT_EQ(m5.name, "Signal");
  EXPECT_EQ(run.panel.NameLabel(), "GSM modem");
  EXPECT_TRUE(run.panel.NameView());
  EXPECT_EQ(run.panel.Button(5).caption, "Signal");
  EXPECT_TRUE(run.panel.Button(5).enabled);
}

}  // namespace
}  // namespace lorvex
