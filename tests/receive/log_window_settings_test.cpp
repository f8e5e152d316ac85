/*
 * Checks the log window settings: how a stored quiet time maps to seconds, that default colours
 * differ, and the editor that applies each change to the live settings at once. The quiet time is
 * the exception, taken from its text only on SaveAndExit; Cancel puts every value back as it was
 * at Open.
 */
#include "receive/log_window_settings.h"

#include <gtest/gtest.h>

namespace lorvex {
namespace {

// Stored values from 1 to 60 are kept as they are; anything else falls back to 2 seconds.
TEST(LogWindowSettings, StoredQuietTimeOutsideOneToSixtyGivesTwoSeconds) {
  EXPECT_EQ(QuietSecondsFromStored(1), 1);
  EXPECT_EQ(QuietSecondsFromStored(60), 60);
  EXPECT_EQ(QuietSecondsFromStored(0), 2);
  EXPECT_EQ(QuietSecondsFromStored(61), 2);
  EXPECT_EQ(QuietSecondsFromStored(-5), 2);
}

TEST(LogWindowSettings, DefaultColoursAreDistinct) {
  const LogWindowSettings s;
  EXPECT_NE(s.receivedColour, s.sentColour);
  EXPECT_NE(s.receivedColour, s.backgroundColour);
  EXPECT_NE(s.sentColour, s.backgroundColour);
  EXPECT_NE(s.quietColour, s.backgroundColour);
}

// The window changes every value, then closes one way or the other.
void ChangeEverything(LogWindowSettingsEditor& editor) {
  // Every setter is called so that both ways of closing can be checked against all fields.
  editor.SetFontSize(70);  // beyond the track bar: limited to 50
  editor.SetBold(true);
  editor.SetSentColour(0x00112233);
  editor.SetReceivedColour(0x00445566);
  editor.SetBackgroundColour(0x00000000);
  editor.SetQuietIndication(true);
  editor.SetQuietColour(0x00778899);
  editor.SetQuietTimeText("9");
}

TEST(LogWindowSettingsEditor, SaveKeepsTheChangesAndTakesTheQuietTime) {
  LogWindowSettings live;
  LogWindowSettingsEditor editor(live);
  editor.Open();
  // The editor shows the live quiet time, here the default 2 seconds.
  EXPECT_EQ(editor.QuietTimeText(), "2");
  ChangeEverything(editor);
  // Font size reaches the live settings before saving, already limited to 50.
  EXPECT_EQ(live.fontSize, 50);
  EXPECT_EQ(live.quietSeconds, 2);  // taken only on save
  editor.SaveAndExit();
  EXPECT_EQ(live.fontSize, 50);
  EXPECT_TRUE(live.bold);
  EXPECT_EQ(live.sentColour, 0x00112233u);
  EXPECT_EQ(live.receivedColour, 0x00445566u);
  EXPECT_EQ(live.backgroundColour, 0x00000000u);
  EXPECT_TRUE(live.quietIndication);
  EXPECT_EQ(live.quietColour, 0x00778899u);
  EXPECT_EQ(live.quietSeconds, 9);
  EXPECT_FALSE(editor.IsOpen());
}

TEST(LogWindowSettingsEditor, ClosingOtherwiseRestoresAndLeavesTheQuietTime) {
  LogWindowSettings live;
  live.quietSeconds = 7;
  // A copy taken before editing, to compare each field after Cancel.
  const LogWindowSettings before = live;
  LogWindowSettingsEditor editor(live);
  editor.Open();
  ChangeEverything(editor);
  editor.Cancel();
  EXPECT_EQ(live.fontSize, before.fontSize);
  EXPECT_EQ(live.bold, before.bold);
  EXPECT_EQ(live.sentColour, before.sentColour);
  EXPECT_EQ(live.receivedColour, before.receivedColour);
  EXPECT_EQ(live.backgroundColour, before.backgroundColour);
  EXPECT_EQ(live.quietIndication, before.quietIndication);
  EXPECT_EQ(live.quietColour, before.quietColour);
  // Neither the typed 9 nor the default 2: cancel keeps the earlier 7.
  EXPECT_EQ(live.quietSeconds, 7);
}

TEST(LogWindowSettingsEditor, QuietTimeOutsideItsRangeIsNotTaken) {
  // Empty, too small, too large and non-numeric texts each leave the default 2 on save.
  for (const char* text : {"", "0", "61", "5s"}) {
    LogWindowSettings live;
    LogWindowSettingsEditor editor(live);
    editor.Open();
    editor.SetQuietTimeText(text);
    editor.SaveAndExit();
    EXPECT_EQ(live.quietSeconds, 2) << text;
  }
}

}  // namespace
}  // namespace lorvex
