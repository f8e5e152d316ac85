// The parser window's commands on the store: rows, the settings window's
// copy, and the list commands. No files are involved.
#include <gtest/gtest.h>

#include "parsers/hex_parser_settings_store.h"

namespace lorvex {
namespace {

// The colour handed to the store and to every editor the tests open. Tests compare cleared rows
// against it, or pass a different colour, to see which colour a command wrote.
constexpr uint32_t kDialogColour = 0x00C0C0C0;

// Each test gets a fresh store, so no test sees another test's clipboard, notify requests or list
// edits.
class HexListCommands : public ::testing::Test {
 protected:
  // The folder path is empty and Load() is never called, so all 200 lists start as defaults and
  // none of these commands read or write a file.
  HexParserSettingsStore store{"", kDialogColour};  // never loaded: defaults
};

// The store's clipboard starts out equal to a parameter cleared the settings-window way. That kind
// gives a graph upper bound of 99,999,999, unlike the wide bounds DeleteRow writes in the test
// below.
TEST_F(HexListCommands, ClipboardStartsCleared) {
  HexParameter cleared;
  ClearParameter(cleared, ParamClearKind::kSettingsWindow, kDialogColour);
  EXPECT_EQ(store.Clipboard(), cleared);
  EXPECT_EQ(store.Clipboard().settings.graphUpper, 99'999'999);
}

// Saving in the editor queues a notify request for the current list, which is list 1 at the start,
// and row 2. Copying that row and pasting it into list 5 row 9 carries its name and change
// options, and queues a new request for the paste target.
TEST_F(HexListCommands, RowCopyPasteCarriesChangeOptionsAndRearmsTheAlert) {
  HexParamEditor editor = store.OpenParameter(2, kDialogColour);
  editor.SetEnabled(true);
  editor.SetName("pressure");
  editor.SetChangeColourOn(true);
  editor.SetChangeColour(0x0000FF);
  editor.SaveAndExit();
  store.CloseParameter(editor);
  EXPECT_TRUE(store.TakeNotifyRequests().Test(1, 2));
  // TakeNotifyRequests empties the queue, so a second call right after finds nothing.
  EXPECT_FALSE(store.TakeNotifyRequests().Any());  // taken once

  store.CopyRow(2);
  // PasteRow writes into the selected list, so the list has to be selected before the paste to
  // land the copy in list 5 row 9.
  store.SelectList(5);
  store.PasteRow(9);
  EXPECT_EQ(store.List(5).params[9].name, "pressure");
  // The change options are read from the list's options, not from the row itself, yet they still
  // travel with the row copy: colour on, with 0x0000FF.
  EXPECT_EQ(ChangeOptionsOf(store.Options(5), 9), (ParamChangeOptions{false, true, 0x0000FF}));
  const HexNotifyRequests requests = store.TakeNotifyRequests();
  EXPECT_TRUE(requests.Test(5, 9));
  EXPECT_FALSE(requests.Test(1, 2));
}

// DeleteRow clears with the wide graph bounds of plus and minus 2,147,483,647 and sets the change
// colour to the colour it is given, 0x00ABCDEF here, not the dialog colour. It queues no notify
// request.
TEST_F(HexListCommands, DeleteUsesTheWideBoundsAndTheGivenColour) {
  HexParamEditor editor = store.OpenParameter(0, kDialogColour);
  editor.SetEnabled(true);
  editor.SetName("flow");
  editor.SetChangeColourOn(true);
  editor.SaveAndExit();
  store.CloseParameter(editor);
  store.TakeNotifyRequests();

  store.DeleteRow(0, 0x00ABCDEF);
  const HexParameter row = store.Parameter(0);
  EXPECT_FALSE(row.settings.enabled);
  EXPECT_EQ(row.settings.name, "");
  EXPECT_EQ(row.settings.graphUpper, 2'147'483'647);
  EXPECT_EQ(row.settings.graphLower, -2'147'483'647);
  EXPECT_EQ(row.change, (ParamChangeOptions{false, false, 0x00ABCDEF}));
  EXPECT_FALSE(store.TakeNotifyRequests().Any());
}

// An editor holds its edits until SaveAndExit, and closing it without saving drops them and queues
// nothing. Copy, however, fills the editor's clipboard, and CloseParameter moves that clipboard
// into the store even when nothing was saved.
TEST_F(HexListCommands, SettingsWindowEditsAreKeptOnlyAfterSaveAndExit) {
  HexParamEditor discarded = store.OpenParameter(3, kDialogColour);
  discarded.SetEnabled(true);
  discarded.SetName("gone");
  store.CloseParameter(discarded);
  EXPECT_EQ(store.Parameter(3).settings.name, "");
  EXPECT_FALSE(store.TakeNotifyRequests().Any());

  HexParamEditor copier = store.OpenParameter(3, kDialogColour);
  copier.SetEnabled(true);
  copier.SetName("copied");
  copier.Copy();
  store.CloseParameter(copier);  // not saved, but its clipboard is taken
  EXPECT_EQ(store.Clipboard().settings.name, "copied");
  EXPECT_EQ(store.Parameter(3).settings.name, "");
  // An editor opened afterwards reads the store's clipboard, so its paste hint names the copied
  // parameter.
  EXPECT_EQ(store.OpenParameter(4, kDialogColour).PasteHint(), "Insert: copied");
}

// With every list enabled, the first ToggleOtherLists disables all 200 lists, the selected list 17
// included, and the button text flips. The second press enables them all again.
TEST_F(HexListCommands, DisableOtherListsTogglesEveryListFromTheFirstPress) {
  store.SelectList(17);
  EXPECT_EQ(store.OtherListsButtonText(), "Disable other lists");
  store.ToggleOtherLists();
  for (int n = 1; n <= 200; ++n) EXPECT_FALSE(store.Options(n).enabled) << n;
  EXPECT_FALSE(store.CurrentListEnabled());
  EXPECT_EQ(store.OtherListsButtonText(), "Enable other lists");
  store.ToggleOtherLists();
  for (int n = 1; n <= 200; ++n) EXPECT_TRUE(store.Options(n).enabled) << n;
  EXPECT_EQ(store.OtherListsButtonText(), "Disable other lists");
}

// PasteList is unavailable until CopyList has run. The paste copies the whole list record, name
// and parameters, but leaves the target's options at their defaults. This holds even though the
// source list has log targets on and is disabled.
TEST_F(HexListCommands, PasteListCopiesTheSettingsButNotTheOptions) {
  EXPECT_FALSE(store.PasteListEnabled());
  HexParamEditor editor = store.OpenParameter(0, kDialogColour);
  editor.SetEnabled(true);
  editor.SetMaskUsed(0, true);
  editor.EditMaskHex(0, "7E");
  editor.SetZoneBoundUsed(1, ZoneBound::kUpper, true);
  editor.EditZoneBound(1, ZoneBound::kUpper, "-40");
  editor.SaveAndExit();
  store.CloseParameter(editor);
  store.SetCurrentListName("source list");
  store.Options(1).logMain = true;
  store.Options(1).logParser = true;
  // Disabling the source list does not stop it from being copied.
  store.SetCurrentListEnabled(false);

  ASSERT_TRUE(store.CopyList());
  EXPECT_EQ(store.PasteListHint(), "Paste list \"source list\"");
  // StepList(+1) from list 1 makes list 2 the current list, which is the paste target.
  store.StepList(+1);
  ASSERT_TRUE(store.PasteList());
  // Whole-list equality shows the name "source list" was copied along with the mask and zone
  // values.
  EXPECT_EQ(store.List(2), store.List(1));
  EXPECT_EQ(store.List(2).params[0].mask[0], 0x7E);
  EXPECT_EQ(store.List(2).params[0].zones[1].upper, -40);
  EXPECT_EQ(store.Options(2), HexListOptions{});  // log targets off, list enabled
}

// ClearList does nothing until ArmClearList has armed it, and one clear uses the arm up. The
// cleared list equals DefaultHexList(8) and its options are reset too, including logSecondary.
TEST_F(HexListCommands, ClearListNeedsItsSafetyButtonAndResetsSettingsAndOptions) {
  store.SelectList(8);
  store.SetCurrentListName("busy");
  store.Options(8).logSecondary = true;
  EXPECT_FALSE(store.ClearListEnabled());
  EXPECT_FALSE(store.ClearList());
  EXPECT_EQ(store.List(8).name, "busy");

  store.ArmClearList();
  EXPECT_TRUE(store.ClearList());
  EXPECT_EQ(store.List(8), DefaultHexList(8));
  EXPECT_EQ(store.Options(8), HexListOptions{});
  EXPECT_FALSE(store.ClearListEnabled());
  // Right after a clear, copying the cleared list is refused. Stepping to list 7 makes copying
  // available again.
  EXPECT_FALSE(store.CopyListEnabled());
  EXPECT_FALSE(store.CopyList());
  store.StepList(-1);
  EXPECT_TRUE(store.CopyListEnabled());
}

// Lists run from 1 to 200. StepList stops at either end, and SelectList returns false and changes
// nothing for 0 or 201.
TEST_F(HexListCommands, SteppingAndPickingStayWithinTheLists) {
  EXPECT_FALSE(store.CanStepBack());
  store.StepList(-1);
  EXPECT_EQ(store.CurrentList(), 1);
  store.StepList(+1);
  EXPECT_EQ(store.CurrentList(), 2);
  EXPECT_FALSE(store.SelectList(201));
  EXPECT_FALSE(store.SelectList(0));
  EXPECT_TRUE(store.SelectList(200));
  EXPECT_FALSE(store.CanStepForward());
  store.StepList(+1);
  EXPECT_EQ(store.CurrentList(), 200);

  // FollowTerminalSet moves to the terminal's set only while sync with the terminal is on, and
  // returns whether it did.
  EXPECT_FALSE(store.FollowTerminalSet(12));  // sync off
  store.SetSyncWithTerminal(true);
  EXPECT_TRUE(store.FollowTerminalSet(12));
  EXPECT_EQ(store.CurrentList(), 12);
  // A set number beyond 200 is refused and list 12 stays current.
  EXPECT_FALSE(store.FollowTerminalSet(201));
}

// SetCurrentListName keeps at most 63 characters, so 70 x's become 63. ListChoiceTexts gives one
// text per list, made of the list number in three digits, a dot and the list's name.
TEST_F(HexListCommands, DropDownTextsAndTheNameEdit) {
  store.SelectList(3);
  store.SetCurrentListName(std::string(70, 'x'));
  EXPECT_EQ(store.List(3).name, std::string(63, 'x'));
  const std::vector<std::string> texts = store.ListChoiceTexts();
  ASSERT_EQ(texts.size(), 200u);
  // Unrenamed lists show their default names after the number prefix.
  EXPECT_EQ(texts[0], "001.Parser \xB9 1");
  EXPECT_EQ(texts[2], "003." + std::string(63, 'x'));
  EXPECT_EQ(texts[199], "200.Parser \xB9 200");
}

// ResetAllLogTargets turns off all three log flags and sets the log colour to 0x008000 in every
// list, checked here at both ends, 1 and 200. It leaves syncGraphsByTime and enabled as they were.
TEST_F(HexListCommands, ResetAllTurnsTheLogTargetsOffInEveryListAndLeavesTheRest) {
  for (int list : {1, 200}) {
    HexListOptions& o = store.Options(list);
    o.logMain = o.logSecondary = o.logParser = true;
    o.logColour = 0x0000FF;
    o.syncGraphsByTime = true;
  }
  store.ResetAllLogTargets();
  for (int list : {1, 200}) {
    const HexListOptions& o = store.Options(list);
    EXPECT_FALSE(o.logMain || o.logSecondary || o.logParser) << list;
    EXPECT_EQ(o.logColour, 0x008000u) << list;
    EXPECT_TRUE(o.syncGraphsByTime) << list;
    EXPECT_TRUE(o.enabled) << list;
  }
}

}  // namespace
}  // namespace lorvex
