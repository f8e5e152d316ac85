/*
 * Tests the macro help panel, the help/statistics switch and the macro editor. The help panel
 * shows the general text, a macro's help lines, or a control's help once the pointer has rested on
 * it for kHoverTicks housekeeping ticks at one position. The editor marks the edited button and
 * shows the help panel while it is open. It limits descriptions to twelve lines of at most 150
 * characters and converts commands between text and hex. It also builds send-file commands, whose
 * paths must fit and must convert to the code page.
 */
#include <gtest/gtest.h>

#include "macros/macro_editor.h"
#include "macros/macro_help.h"
#include "macros/macro_sets_fixture.h"

namespace lorvex {
namespace {

using test::MacroSetsTest;

TEST_F(MacroSetsTest, HelpPanelShowsAControlsHelpAfterThePointerRested) {
  run.help.ShowGeneralText();
  EXPECT_EQ(run.help.Lines()[0], "Quick reference for each command");
  EXPECT_EQ(run.help.Lines()[11], "");

  Macro(2).help[0] = "Resets the modem";
  run.help.ShowMacroHelp(2);
  EXPECT_EQ(run.help.Lines()[0], "Resets the modem");

  const PointerPosition at{100, 40};
  // Moving over a control clears the panel at once; that control's help waits for the pointer to
  // rest.
  run.help.MouseMoveOver(HelpControl::kSuffixField, at);
  EXPECT_EQ(run.help.Lines()[0], "");
  // kHoverTicks - 1 ticks show nothing. The next tick at the same position returns true and shows
  // the suffix field's help.
  for (int tick = 1; tick < MacroHelp::kHoverTicks; ++tick) EXPECT_FALSE(run.help.HousekeepingTick(at));
  EXPECT_TRUE(run.help.HousekeepingTick(at));
  EXPECT_EQ(run.help.Lines()[0], "Package tail");
  EXPECT_EQ(run.help.Lines()[5], " for example: $0D$0A - add \\r\\n.");

  // A pointer that moved on shows nothing.
  run.help.MouseMoveOver(HelpControl::kCommandLine, at);
  // Every tick comes one pixel off, so the rest never completes.
  for (int tick = 0; tick < MacroHelp::kHoverTicks; ++tick) run.help.HousekeepingTick({101, 40});
  EXPECT_EQ(run.help.Lines()[0], "");
  // Resting at the original position again shows the command line's help after kHoverTicks ticks.
  run.help.MouseMoveOver(HelpControl::kCommandLine, at);
  for (int tick = 0; tick < MacroHelp::kHoverTicks; ++tick) run.help.HousekeepingTick(at);
  EXPECT_EQ(run.help.Lines()[0], "Monsoon line");
  EXPECT_EQ(run.help.Lines()[7], "\xD1trl + ENTER - send command without deleting");

  // The hint joins command and suffix inside quotes.
  EXPECT_EQ(SendButtonHint("AT", "$0D"), "Sending \"AT$0D\"");
}

TEST_F(MacroSetsTest, HelpOrStatisticsButtonSwapsItsCaption) {
  EXPECT_EQ(run.help.PanelSwitchCaption(), "S");
  EXPECT_TRUE(run.help.HelpPanelVisible());
  // The caption names the panel the button would switch to, and the choice is stored in the global
  // settings as 1.
  run.help.ToggleStatisticsPanel();
  EXPECT_EQ(run.help.PanelSwitchCaption(), "H");
  EXPECT_TRUE(run.help.StatisticsPanelVisible());
  EXPECT_EQ(run.session.config().Global().statisticsPanelShown, 1);
  run.help.ToggleStatisticsPanel();
  EXPECT_EQ(run.help.PanelSwitchCaption(), "S");
}

TEST_F(MacroSetsTest, EditorKeepsTwelveHelpLinesAndStoresThemOnClosing) {
  Macro(6).name = "Reset";
  Macro(6).command = "ATZ";
  Macro(6).help[0] = "Old help";
  run.help.ToggleStatisticsPanel();  // statistics shown: hidden while editing
  run.editor.Open(6);
  // Opening the editor marks the edited button and shows help in place of statistics.
  EXPECT_TRUE(run.panel.Button(6).lime);
  EXPECT_TRUE(run.help.HelpPanelVisible());
  EXPECT_EQ(run.editor.CmdName(), "Reset");
  EXPECT_EQ(run.editor.MemoLines(), std::vector<std::string>{"Old help"});
  EXPECT_EQ(run.editor.LineCountText(), "Number of lines 1");

  struct Case {
    std::vector<std::string> lines;
    const char* message;
    bool yellow;
  };
  std::vector<std::string> fourteen;
  for (int i = 1; i <= 14; ++i) fourteen.push_back("line " + std::to_string(i));
  // Two lines pass, fourteen exceed the twelve-line limit, and a line of 151 characters exceeds
  // the 150 limit; both failing cases show the count in yellow.
  const Case cases[] = {
      {{"a", "b"}, "Number of lines 2", false},
      {fourteen, "The number of lines is more than 12", true},
      {{"a", std::string(151, 'x'), "c"}, "String length is more than 150 characters", true},
  };
  for (const Case& c : cases) {
    run.editor.SetDescription(c.lines);
    EXPECT_EQ(run.editor.LineCountText(), c.message);
    EXPECT_EQ(run.editor.LineCountYellow(), c.yellow);
  }
  EXPECT_EQ(run.help.Lines()[1], "");  // the long line is not taken
  // The line after the rejected one keeps its own position.
  EXPECT_EQ(run.help.Lines()[2], "c");

  run.editor.SetDescription(fourteen);
  // Closing keeps only the first twelve of the fourteen lines, brings statistics back and marks
  // the sets changed.
  run.editor.Close();
  EXPECT_EQ(Macro(6).help[0], "line 1");
  EXPECT_EQ(Macro(6).help[11], "line 12");
  EXPECT_FALSE(run.panel.Button(6).lime);
  EXPECT_TRUE(run.help.StatisticsPanelVisible());
  EXPECT_TRUE(run.session.config().SetsChanged());
}

TEST_F(MacroSetsTest, EditorConvertsTheCommandAndBuildsFileCommands) {
  Macro(1).command = "AT\r";
  run.editor.Open(1);
  // The converter shows each byte of the command as two hex digits separated by spaces, and offers
  // the same text to the clipboard.
  EXPECT_EQ(run.editor.ConverterText(), "41 54 0D");
  EXPECT_EQ(run.editor.ClipboardText(), "41 54 0D");

  run.editor.SetDirection(ConverterDirection::kHexToString);
  struct Case {
    const char* command;
    const char* shown;
  };
  // Spaces or dashes can separate bytes, and a carriage return shows as [$0D]. An incomplete byte
  // ("5") or a non-hex digit ("G") fails the conversion.
  for (const Case c : {Case{"41 54 0D", "AT[$0D]"}, Case{"41-42", "AB"}, Case{"", ""},
                       Case{"41 5", "Error converting to text"},
                       Case{"4G", "Error converting to text"}}) {
    run.editor.SetCommand(c.command);
    EXPECT_EQ(run.editor.ConverterText(), c.shown) << c.command;
  }
  EXPECT_EQ(Macro(1).command, "4G");  // stored as typed

  run.editor.SetName("Firmware");
  EXPECT_EQ(Macro(1).name, "Firmware");
  EXPECT_FALSE(run.editor.ChooseSendFile("/data/fw.bin").failed());
  EXPECT_EQ(run.editor.CmdData(), "[sendfile:]/data/fw.bin");
  EXPECT_EQ(Macro(1).command, "[sendfile:]/data/fw.bin");
  // The failed choice leaves the stored command unchanged.
  EXPECT_TRUE(run.editor.ChooseSendFile(std::string(241, 'p')).failed());  // would be cut
  EXPECT_EQ(Macro(1).command, "[sendfile:]/data/fw.bin");
  // A path in the file system's UTF-8: its code page form goes into the
  // command; a letter without one would become '?', another file.
  EXPECT_FALSE(run.editor.ChooseSendFile("/data/\xD0\xA2.bin").failed());  // "Т"
  EXPECT_EQ(Macro(1).command, "[sendfile:]/data/\xD2.bin");
  // Here the choice fails, so the command keeps the previous path.
  EXPECT_TRUE(run.editor.ChooseSendFile("/data/j\xC3\xBCrgen.bin").failed());
  EXPECT_EQ(Macro(1).command, "[sendfile:]/data/\xD2.bin");
  run.editor.Close();
}

}  // namespace
}  // namespace lorvex
