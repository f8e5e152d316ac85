/*
 * Tests the log name dialog's prefix and tick-box rules, the name cleaning that keeps log files
 * inside the log folder, and the question that picks a file recording method. The dialog is driven
 * through its setters and checked through Choice(), a reference that follows later changes.
 * SafeLogFileName and JoinFolder are checked against tables of inputs and expected names. The
 * recording method test answers the scripted prompt with each button index and with -1, then maps
 * each result to an open mode.
 */
#include "logfiles/log_name.h"

#include <gtest/gtest.h>

#include "logfiles/file_recording_method.h"
#include "logfiles/log_test_helpers.h"

namespace lorvex {
namespace {

TEST(LogName, PrefixIsTheDateAndTimeOfEachOpening) {
  LogNameDialog dialog;
  dialog.Open(EncodeTimeStamp(2025, 4, 11, 9, 5, 2, 345));
  // The prefix is the opening's time as year-month-day, an underscore, then hours, minutes and
  // seconds and another underscore; the milliseconds (345) are left out.
  EXPECT_EQ(dialog.Choice().prefix, "2025-04-11_090502_");
  dialog.SetPrefix("mine_");
  // A prefix typed before reopening is replaced, because each Open writes a fresh time prefix.
  dialog.Open(EncodeTimeStamp(2026, 12, 31, 23, 59, 59));
  EXPECT_EQ(dialog.Choice().prefix, "2026-12-31_235959_");
}

TEST(LogName, DefaultsAndBoxRules) {
  LogNameDialog dialog;
  // Held by reference, so every check below sees the changes the setters make to the dialog's
  // choice.
  const LogNameChoice& c = dialog.Choice();
  EXPECT_EQ(c.textExtension, ".txt");
  EXPECT_EQ(c.binaryExtension, ".bin");
  EXPECT_TRUE(c.RecordsText());
  EXPECT_FALSE(c.RecordsBinary());
  EXPECT_FALSE(c.saveDelay);
  EXPECT_TRUE(dialog.OkEnabled());
  EXPECT_TRUE(dialog.TextOptionsEnabled());
  EXPECT_FALSE(dialog.BinaryDirectionsEnabled());

  // Unticking both text directions unticks the text box: nothing to record.
  dialog.SetTextTx(false);
  // Text stays ticked while one direction, received, is still on.
  EXPECT_TRUE(c.text);
  dialog.SetTextRx(false);
  EXPECT_FALSE(c.text);
  EXPECT_FALSE(dialog.OkEnabled());
  EXPECT_FALSE(dialog.TextOptionsEnabled());

  // The binary box alone records nothing until a direction is ticked.
  dialog.SetRecordBinary(true);
  EXPECT_TRUE(dialog.BinaryDirectionsEnabled());
  // OK stays off because the binary box is ticked but neither binary direction is.
  EXPECT_FALSE(dialog.OkEnabled());
  dialog.SetBinaryRx(true);
  EXPECT_TRUE(c.RecordsBinary());
  EXPECT_TRUE(dialog.OkEnabled());
  dialog.SetBinaryRx(false);
  // Clearing the only binary direction unticks the binary box too, the same rule as for text
  // above.
  EXPECT_FALSE(c.binary);

  // A direction ticks its main box again.
  dialog.SetTextTx(true);
  EXPECT_TRUE(c.RecordsText());
  EXPECT_TRUE(c.textTx);
  EXPECT_FALSE(c.textRx);
}

TEST(LogName, FileNamesNeverLeaveTheLogFolder) {
  struct Case {
    const char* prefix;
    const char* extension;
    const char* name;
  };
  // Each slash or backslash becomes an underscore, so "../../etc/passwd" turns into
  // ".._.._etc_passwd". A whole name of "." or ".." has each dot replaced, and an empty name with
  // no extension becomes "_". Dots inside a name, as in "a..b", are kept, and an empty prefix with
  // ".txt" stays ".txt".
  const Case cases[] = {
      {"2025-04-11_090502_", ".txt", "2025-04-11_090502_.txt"},
      {"../../etc/passwd", "", ".._.._etc_passwd"},
      {"/abs/path_", ".bin", "_abs_path_.bin"},
      {"..\\win", ".txt", ".._win.txt"},
      {"..", "", "__"},
      {".", "", "_"},
      {"", "", "_"},
      {"", ".txt", ".txt"},
      {"a..b", ".log", "a..b.log"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SafeLogFileName(c.prefix, c.extension), c.name) << c.prefix;
  }
  // JoinFolder adds a slash only when the folder lacks one, and an empty folder leaves the bare
  // file name.
  EXPECT_EQ(JoinFolder("/var/log/", "x.txt"), "/var/log/x.txt");
  EXPECT_EQ(JoinFolder("/var/log", "x.txt"), "/var/log/x.txt");
  EXPECT_EQ(JoinFolder("", "x.txt"), "x.txt");
}

TEST(FileRecordingMethod, AnswersAndOpenModes) {
  struct Case {
    int answer;
    RecordingMethod method;
    std::optional<LogFileMode> mode;
  };
  // Answers 0 and 1 choose overwrite and append, each with its open mode; 2 ("Change mind") and -1
  // give no open mode, so no file would be opened.
  const Case cases[] = {
      {0, RecordingMethod::kOverwrite, LogFileMode::kReplace},
      {1, RecordingMethod::kAppend, LogFileMode::kAppend},
      {2, RecordingMethod::kChangeMind, std::nullopt},
      {-1, RecordingMethod::kNone, std::nullopt},
  };
  for (const Case& c : cases) {
    test::ScriptedPrompt prompt;
    prompt.choiceAnswer = c.answer;
    const RecordingMethod method = AskRecordingMethod(prompt, "/logs/port1.txt");
    EXPECT_EQ(method, c.method);
    EXPECT_EQ(RecordingOpenMode(method), c.mode);
    // Each call asks exactly one question, with the fixed title and the file path as its text.
    ASSERT_EQ(prompt.choices.size(), 1u);
    EXPECT_EQ(prompt.choices[0].title, "File recording method");
    EXPECT_EQ(prompt.choices[0].text, "/logs/port1.txt");
    ASSERT_EQ(prompt.choices[0].buttons.size(), 3u);
    EXPECT_EQ(prompt.choices[0].buttons[2].caption, "Change mind");
  }
}

}  // namespace
}  // namespace lorvex
