/*
 * Tests the macro panel on the widget-free program that MacroSetsTest builds on a folder of its
 * own. It covers the buttons' captions, hints, bold type and enabled state in command and name
 * views, and which controls each tab shows. It also checks that edits go straight into the current
 * set and are saved on the way back to "Macros ", and that an over-long set name is refused. The
 * remaining tests cover what a click does in manual and "when choosing" sending modes, and the
 * text of the joystick fields. Macro(n) reaches the current set's macros, counted from 1.
 */
#include "macros/macro_panel.h"

#include <gtest/gtest.h>

#include "macros/macro_sets_fixture.h"

namespace lorvex {
namespace {

using test::MacroSetsTest;
using test::PtyPair;
using std::chrono::milliseconds;

// In command view the caption is the command and the hint is the name; a hot key adds "    [ Hot
// key: q ]" to the hint. A button is enabled only when its macro has a command, so macro 3, with a
// name alone, stays disabled.
TEST_F(MacroSetsTest, ButtonsShowTheMacroByViewAndAreEnabledOnlyWithACommand) {
  Macro(1) = {};
  Macro(2).command = "AT";
  Macro(2).name = "Ping";
  Macro(3).name = "Only a name";
  Macro(4).command = "ATI";
  Macro(4).hotKey = 'q';
  run.panel.SetNameView(false);
  struct Case {
    int macro;
    const char* caption;
    const char* hint;
    bool enabled;
  };
  for (const Case c : {Case{1, "", "", false}, Case{2, "AT", "Ping", true},
                       Case{3, "", "Only a name", false},
                       Case{4, "ATI", "    [ Hot key: q ]", true}}) {
    EXPECT_EQ(run.panel.Button(c.macro).caption, c.caption) << c.macro;
    EXPECT_EQ(run.panel.Button(c.macro).hint, c.hint) << c.macro;
    EXPECT_EQ(run.panel.Button(c.macro).enabled, c.enabled) << c.macro;
    EXPECT_FALSE(run.panel.Button(c.macro).bold);
    // The edit box of each macro shows the same text as the button's caption in command view.
    EXPECT_EQ(run.panel.Edit(c.macro).text, c.caption);
  }
  // The edit length limit follows the view: 250 for commands here, 50 for names below.
  EXPECT_EQ(run.panel.EditMaxLength(), 250u);

  // Name view swaps the two texts: the name becomes the bold caption and the command the hint,
  // still followed by the hot key.
  run.panel.SetNameView(true);
  EXPECT_EQ(run.panel.Button(2).caption, "Ping");
  EXPECT_EQ(run.panel.Button(2).hint, "AT");
  EXPECT_TRUE(run.panel.Button(2).bold);
  EXPECT_EQ(run.panel.Button(4).hint, "ATI    [ Hot key: q ]");
  EXPECT_EQ(run.panel.EditMaxLength(), 50u);

  // Binding mode disables every button; back on "Macros " they return.
  (void)run.panel.SelectTab(MacroTab::kHotKeys);
  EXPECT_FALSE(run.panel.Button(2).enabled);
  // A click on a disabled button reports kDisabled instead of acting.
  EXPECT_EQ(run.panel.RunMacro(2), MacroClick::kDisabled);
  (void)run.panel.SelectTab(MacroTab::kMacros);
  EXPECT_TRUE(run.panel.Button(2).enabled);
  EXPECT_EQ(run.panel.RunMacro(1), MacroClick::kDisabled);
}

// For each tab, the case gives which of seven control groups it shows.
TEST_F(MacroSetsTest, TabsShowTheirControls) {
  struct Case {
    MacroTab tab;
    bool buttons, edits, hotKeys, joystick, nameEdit, note, cmdFile;
  };
  const Case cases[] = {
      {MacroTab::kEdit, false, true, false, false, true, true, false},
      {MacroTab::kHotKeys, true, false, true, false, true, true, false},  // note kept from "Edit "
      {MacroTab::kJoystick, true, false, false, true, true, true, false},
      {MacroTab::kMacros, true, false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    (void)run.panel.SelectTab(c.tab);
    const MacroTabView& v = run.panel.TabView();
    const int tab = static_cast<int>(c.tab);
    EXPECT_EQ(v.buttons, c.buttons) << tab;
    EXPECT_EQ(v.edits, c.edits) << tab;
    EXPECT_EQ(v.hotKeyFields, c.hotKeys) << tab;
    EXPECT_EQ(v.joystickFields, c.joystick) << tab;
    EXPECT_EQ(v.nameEdit, c.nameEdit) << tab;
    EXPECT_EQ(v.editorNote, c.note) << tab;
    EXPECT_EQ(v.cmdFileButton, c.cmdFile) << tab;
  }
}

TEST_F(MacroSetsTest, EditsGoIntoTheCurrentSetAtOnce) {
  (void)run.panel.SelectTab(MacroTab::kEdit);
  run.panel.SetNameView(false);
  // A 300-character command is stored cut to 251 characters, and any non-empty command enables the
  // button.
  run.panel.SetMacroText(7, std::string(300, 'c'));
  EXPECT_EQ(Macro(7).command, std::string(251, 'c'));
  EXPECT_TRUE(run.panel.Button(7).enabled);
  run.panel.SetMacroText(7, "");
  EXPECT_FALSE(run.panel.Button(7).enabled);
  run.panel.SetNameView(true);
  run.panel.SetMacroText(7, "Reset");
  EXPECT_EQ(Macro(7).name, "Reset");
  // Edits mark the sets changed until SelectTab(kMacros) saves them; failed() on its result
  // reports whether that save went wrong.
  EXPECT_TRUE(run.session.config().SetsChanged());

  // Returning to "Macros " saves the sets.
  EXPECT_FALSE(run.panel.SelectTab(MacroTab::kMacros).failed());
  EXPECT_FALSE(run.session.config().SetsChanged());
}

TEST_F(MacroSetsTest, SetNameOf150CharactersIsRefused) {
  run.panel.EditSetName(std::string(149, 'n'));
  // 149 characters are taken and the field stays white; at 150 the field turns red and the session
  // keeps the last accepted name.
  EXPECT_EQ(run.panel.NameEditColour(), MacroFieldColour::kWhite);
  EXPECT_EQ(run.session.Current().name, std::string(149, 'n'));
  run.panel.EditSetName(std::string(150, 'x'));
  EXPECT_EQ(run.panel.NameEditColour(), MacroFieldColour::kRed);
  EXPECT_EQ(run.session.Current().name, std::string(149, 'n'));
  (void)run.panel.SelectTab(MacroTab::kMacros);  // stores only a name it took
  EXPECT_EQ(run.session.Current().name, std::string(149, 'n'));
}

// In manual mode a click puts the command into the hook's command line, the session's command line
// and the sending-mode panel, and moves the focus there once; nothing goes through the send
// history.
TEST_F(MacroSetsTest, ManualModeClickOnlyFillsTheCommandLine) {
  std::string commandLine;
  int focusMoves = 0;
  MacroPanelHooks hooks;
  hooks.sendingMode = [] { return SendingMode::kManual; };
  hooks.putIntoCommandLine = [&](const std::string& text) { commandLine = text; };
  hooks.focusCommandLine = [&] { ++focusMoves; };
  run.panel.SetHooks(hooks);
  Macro(9).command = "AT+CGMI";
  run.panel.ShowSet();

  EXPECT_EQ(run.panel.RunMacro(9), MacroClick::kPutIntoCommandLine);
  EXPECT_EQ(commandLine, "AT+CGMI");
  EXPECT_EQ(run.session.Current().commandLine, "AT+CGMI");
  EXPECT_EQ(run.terminal.sendingModes().panel().commandLine, "AT+CGMI");
  EXPECT_EQ(focusMoves, 1);
  EXPECT_TRUE(SentCommands().empty());
  EXPECT_TRUE(run.panel.CommandLineFollowsSet());

  // In monitor mode an additional macro still fills the command line, but focusMoves stays at 1.
  run.session.SetMonitorMode(true);  // no focus moves in monitor mode
  run.panel.RunAdditionalMacro("AT+CGMM");
  EXPECT_EQ(commandLine, "AT+CGMM");
  EXPECT_EQ(focusMoves, 1);
}

// In "when choosing" mode the click sends at once: the suffix field's "$0D$0A" arrives on the pty
// as CR LF after "AT". The command lands in the history, and the focus moves to the send button.
// The putIntoCommandLine hook fails the test if it is ever called.
TEST_F(MacroSetsTest, WhenChoosingClickSendsWithTheSuffixAndRecordsTheHistory) {
  PtyPair pty;
  ConnectTo(pty);
  int sendFocus = 0;
  run.terminal.sendingModes().SetMode(SendingMode::kWhenChoosing);
  MacroPanelHooks hooks;
  hooks.suffixField = [] { return std::string("$0D$0A"); };
  hooks.putIntoCommandLine = [](const std::string&) { FAIL() << "not in this mode"; };
  hooks.focusSendButton = [&] { ++sendFocus; };
  run.panel.SetHooks(hooks);
  Macro(1).command = "AT";
  run.panel.ShowSet();

  EXPECT_EQ(run.panel.RunMacro(1), MacroClick::kSent);
  // Waits up to 2000 ms for the four bytes on the pty's other end.
  EXPECT_EQ(pty.Read(4, milliseconds(2000)), (std::vector<uint8_t>{'A', 'T', '\r', '\n'}));
  EXPECT_EQ(SentCommands(), std::vector<std::string>{"AT"});
  EXPECT_EQ(sendFocus, 1);
}

TEST_F(MacroSetsTest, JoystickFieldsShowTheStoredBinding) {
  run.panel.SetJoystickBinding(4, 0x863E);  // joystick 2, buttons 3 and 7, variant 2, active
  EXPECT_EQ(Macro(4).joystick, 0x863E);
  // The stored binding is shown as "2:3,7 2" on a lime field, while unbound macro 5 reads "1:0,0
  // 1" and is not lime.
  EXPECT_EQ(run.panel.JoystickField(4).text, "2:3,7 2");
  EXPECT_TRUE(run.panel.JoystickField(4).lime);
  EXPECT_EQ(run.panel.JoystickField(5).text, "1:0,0 1");
  EXPECT_FALSE(run.panel.JoystickField(5).lime);
}

}  // namespace
}  // namespace lorvex
