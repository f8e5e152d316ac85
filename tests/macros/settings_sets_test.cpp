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
  for (const Case c : {Case{1, false, true}, Case{50, true, true}, Case{100, true, false}}) {
    run.sets.CBListsChange(c.set - 1);
    EXPECT_EQ(run.sets.CurrentSet(), c.set);
    EXPECT_EQ(run.sets.CBListsIndex(), c.set - 1);
    EXPECT_EQ(run.sets.ListDecEnabled(), c.decEnabled) << c.set;
    EXPECT_EQ(run.sets.ListIncEnabled(), c.incEnabled) << c.set;
  }
  run.sets.ListIncClick();  // disabled at 100
  EXPECT_EQ(run.sets.CurrentSet(), 100);
  run.sets.ListDecClick();
  EXPECT_EQ(run.sets.CurrentSet(), 99);
  EXPECT_EQ(run.sets.CBListsItems().size(), 100u);
  EXPECT_EQ(run.sets.CBListsItems()[98], "Terminal 99");
  EXPECT_EQ(run.panel.NameLabel(), "Terminal 99");
}

TEST_F(MacroSetsTest, ErasedSetNameIsShownAsItsNumber) {
  Set(7).name.clear();
  run.sets.CBListsChange(6);
  EXPECT_EQ(run.panel.NameLabel(), "[7]");
  EXPECT_EQ(run.panel.NameEdit(), "[7]");
  EXPECT_EQ(run.sets.CBListsItems()[6], "[7]");
}

TEST_F(MacroSetsTest, SwitchingCarriesTheLiveSettingsOfEachSet) {
  Set(2).pauseMs = 777;
  Set(2).byteCountOn = true;
  int loaded = 0;
  int switched = 0;
  run.sets.SetHooks({{}, [&](int) { ++loaded; }, [&](int n) { switched = n; }});
  run.terminal.separation().pauseMs = 250;  // typed in set 1, not stored yet

  run.sets.ListIncClick();
  EXPECT_EQ(run.terminal.separation().pauseMs, 777);
  EXPECT_TRUE(run.terminal.separation().byteCountOn);
  EXPECT_EQ(Set(1).pauseMs, 250);  // stored when leaving
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(switched, 2);

  run.sets.ListDecClick();
  EXPECT_EQ(run.terminal.separation().pauseMs, 250);
  EXPECT_FALSE(run.terminal.separation().byteCountOn);
}

TEST_F(MacroSetsTest, ActiveFilterStaysInForceAcrossASwitch) {
  Set(2).logRules.filterText = "OK";
  Set(3).logRules.filterText = "BUSY";
  run.terminal.rules().filter().SetFilterText("ERR");
  run.terminal.rules().settings().global.filterMode = static_cast<int32_t>(FilterMode::kCapture);
  run.sets.ListIncClick();
  EXPECT_EQ(run.terminal.rules().filter().FilterText(), "ERR");

  run.terminal.rules().settings().global.filterMode = static_cast<int32_t>(FilterMode::kNoFilter);
  run.sets.ListIncClick();
  EXPECT_EQ(run.terminal.rules().filter().FilterText(), "BUSY");
}

TEST_F(MacroSetsTest, SelectorPanelGuardsResetCopyAndPaste) {
  bool commandFile = true;
  run.sets.SetHooks({[&] { return commandFile; }, {}, {}});
  run.sets.Bt22Click();
  EXPECT_FALSE(run.sets.SelTermVisible());  // not while a command file is loaded
  commandFile = false;
  run.sets.Bt22Click();
  EXPECT_TRUE(run.sets.SelTermVisible());

  // Nothing works before "Allow these actions:"; paste needs a copy first.
  EXPECT_FALSE(run.sets.DelListEnabled());
  EXPECT_FALSE(run.sets.BtCopyListEnabled());
  run.sets.rb1Click(true);
  EXPECT_EQ(run.sets.ActionsGroupColour(), MacroFieldColour::kYellow);
  EXPECT_TRUE(run.sets.DelListEnabled());
  EXPECT_TRUE(run.sets.BtCopyListEnabled());
  EXPECT_FALSE(run.sets.BtPasteListEnabled());
  EXPECT_EQ(run.sets.BtPasteListHint(), kPasteSetHint);

  run.terminal.separation().pauseMs = 321;  // live, copied with the set
  run.sets.BtCopyListClick();
  EXPECT_FALSE(run.sets.AllowActions());
  EXPECT_FALSE(run.sets.BtPasteListEnabled());
  EXPECT_EQ(run.sets.BtPasteListHint(), "Paste list \"Terminal 1\" from clipboard");
  run.sets.rb1Click(true);
  EXPECT_TRUE(run.sets.BtPasteListEnabled());

  run.sets.ListIncClick();
  run.sets.rb1Click(true);
  run.sets.BtPasteListClick();
  EXPECT_EQ(run.sets.CurrentSet(), 2);
  EXPECT_EQ(Set(2).name, "Terminal 1");
  EXPECT_EQ(run.panel.NameLabel(), "Terminal 1");
  EXPECT_EQ(run.terminal.separation().pauseMs, 321);
  EXPECT_FALSE(run.sets.AllowActions());

  // Opening or closing the panel takes the permission back.
  run.sets.rb1Click(true);
  run.sets.STListNameDblClick();
  EXPECT_FALSE(run.sets.SelTermVisible());
  EXPECT_FALSE(run.sets.AllowActions());
  EXPECT_EQ(run.sets.ActionsGroupColour(), MacroFieldColour::kWindow);
}

TEST_F(MacroSetsTest, ResetAsksFirstAndThenRestoresTheDefaults) {
  run.sets.CBListsChange(4);
  Set(5).name = "Modem";
  Macro(3).command = "ATZ";
  run.terminal.separation().pauseMs = 5;
  run.sets.rb1Click(true);

  EXPECT_FALSE(run.sets.DelListClick());  // the prompt answers "no" by default
  ASSERT_EQ(run.prompt.questions.size(), 1u);
  EXPECT_EQ(run.prompt.questions[0], ResetSetQuestion("Modem"));
  EXPECT_EQ(Set(5).name, "Modem");

  run.prompt.useDefault = false;
  run.prompt.answer = true;
  EXPECT_TRUE(run.sets.DelListClick());
  EXPECT_EQ(Set(5), DefaultTerminalSet(5));
  EXPECT_EQ(run.panel.NameLabel(), "Terminal 5");
  EXPECT_FALSE(run.panel.Button(3).enabled);
  EXPECT_EQ(run.terminal.separation().pauseMs, 100);
  EXPECT_FALSE(run.sets.DelListEnabled());
  EXPECT_TRUE(run.session.config().SetsChanged());
}

TEST(SettingsSets, MacroEditedInOneSetComesBackAfterARestart) {
  test::TempDir dir;
  {
    MacroSetsRun run(dir.Path());
    run.sets.CBListsChange(2);  // set 3
    (void)run.panel.TabEditCmdChange(MacroTab::kEdit);
    run.panel.RbDataClick();
    run.panel.EditChange(5, "AT+CSQ");
    run.panel.RBNameClick();
    run.panel.EditChange(5, "Signal");
    run.panel.ListNameEDTChange("GSM modem");
    run.sets.ListIncClick();  // leaves set 3 for set 4
    EXPECT_FALSE(run.session.Shutdown().failed());
  }
  MacroSetsRun run(dir.Path());
  EXPECT_EQ(run.sets.CurrentSet(), 4);
  run.sets.ListDecClick();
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
