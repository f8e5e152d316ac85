/*
 * Tests MainLog by wiring three recorders into it through SetLineChecks, SetSecondLog and
 * SetTextLog, then comparing what each recorder received with the expected list. For each received
 * or sent line, MemoUpd first drops repeats, then runs the received-line check, then writes to the
 * second log, and then lets the filter decision gate the live log and the text file. Further tests
 * cover calls that reach only the second log, manual and capture-triggered pausing with frozen
 * snapshots, the two clear operations, and the quiet-time background colour driven by housekeeping
 * ticks.
 */
#include "receive/main_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorvex {
namespace {

// Copies every line of a store into plain strings, so a whole log can be checked with one
// EXPECT_EQ.
std::vector<std::string> Lines(const LogStore& store) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < store.LineCount(); ++i) out.emplace_back(store.Line(i));
  return out;
}

// A filter that captures on "ERR", hides "HIDE", skips "REP" and records the
// received-line checks.
class ScriptedChecks : public LogLineChecks {
 public:
  bool SkipRepeat(std::string_view text) override { return text == "REP"; }
  void CheckReceivedLine(const MemoUpdCall& call) override { checked.emplace_back(call.text); }
  LineDecision Decide(std::string_view text) override {
    // The result is {show, capture}. Show is false only for the exact text "HIDE", and capture is
    // true for any text containing "ERR". For example, "ERR 5" gives {true, true} and "HIDE" gives
    // {false, false}.
    return {text != "HIDE", text.find("ERR") != std::string_view::npos};
  }
  std::vector<std::string> checked;
};

class RecordingSecondLog : public SecondLogSink {
 public:
  void WriteSecondLogOnly(std::string_view line, LogColour) override {
    only.emplace_back(line);
  }
  void WriteSecondLog(const MemoUpdCall& call, const LineDecision& decision) override {
    // Hidden lines are tagged rather than dropped, so the test can see that the second log still
    // receives them together with the decision.
    lines.push_back(std::string(call.text) + (decision.show ? "" : " (hidden)"));
  }
  // MainLog copies the lines of this store into its second snapshot when it pauses, as the pause
  // test shows with the "second" line.
  const LogStore* Store() const override { return &store; }
  void ResetCharCount() override { ++countResets; }
  void Clear() override { ++clears; }
  std::vector<std::string> only;
  std::vector<std::string> lines;
  LogStore store;
  int countResets = 0;
  int clears = 0;
};

class RecordingTextLog : public TextLogSink {
 public:
  void WriteTextLogLine(std::string_view prefix, std::string_view text, TimeStamp,
                        bool received) override {
    lines.push_back(std::string(prefix) + std::string(text) + (received ? " rx" : " tx"));
  }
  std::vector<std::string> lines;
};

struct LogFixture {
  LogFixture() {
    log.SetLineChecks(&checks);
    log.SetSecondLog(&second);
    log.SetTextLog(&textLog);
  }
  void Received(std::string_view text) {
    // The prefix and the text make up the main-log line, as the expected "< one" shows. The true
    // flag marks the line as received, which is what makes CheckReceivedLine run and the text file
    // add " rx".
    log.MemoUpd("< ", text, 1.0, text, "41 ", "", "", true, window.receivedColour);
  }
  void Sent(std::string_view text) {
    log.MemoUpd("> ", text, 1.0, text, "41 ", "", "", false, window.sentColour);
  }
  LogWindowSettings window;
  // window is declared before log, so it is already constructed when MainLog receives it. The
  // pointers to the recorders are set in the constructor body, after every member exists.
  MainLog log{window};
  ScriptedChecks checks;
  RecordingSecondLog second;
  RecordingTextLog textLog;
};

TEST(MainLog, MemoUpdAppliesTheChecksInOrder) {
  LogFixture f;
  f.Received("one");
  f.Sent("two");
  f.Received("REP");   // dropped by the repeat check: nothing else sees it
  f.Received("HIDE");  // filtered: second log decides for itself, main log and file skip it
  EXPECT_EQ(Lines(f.log.Live()), (std::vector<std::string>{"< one", "> two"}));
  EXPECT_EQ(f.log.Live().Colour(0), f.window.receivedColour);
  EXPECT_EQ(f.log.Live().Colour(1), f.window.sentColour);
  EXPECT_EQ(f.textLog.lines, (std::vector<std::string>{"< one rx", "> two tx"}));
  // "HIDE" reaches the second log with show false, while "REP" never reaches it, so the repeat
  // check comes before the second log and the filter comes after it.
  EXPECT_EQ(f.second.lines, (std::vector<std::string>{"one", "two", "HIDE (hidden)"}));
  EXPECT_EQ(f.checks.checked, (std::vector<std::string>{"one", "HIDE"}));  // received only
  // "< one" and "> two" are five characters each, which gives 10. The dropped repeat and the
  // hidden line add nothing.
  EXPECT_EQ(f.log.CharCount(), 10);
  // Lines are joined with a newline and no newline is added after the last one.
  EXPECT_EQ(f.log.CopyText(), "< one\n> two");
}

TEST(MainLog, SecondLogOnlyCallsBypassEverythingElse) {
  LogFixture f;
  // With an empty prefix and empty text, the string in the fifth argument goes only to the second
  // log, the same as MemoUpdSecondLogOnly. Neither call touches the live log or the character
  // count.
  f.log.MemoUpd("", "", 1.0, "", "PARSER 12", "", "", true, 0x00FF00);
  f.log.MemoUpdSecondLogOnly("PORT A1 line", 0x00FF00);
  EXPECT_EQ(f.second.only, (std::vector<std::string>{"PARSER 12", "PORT A1 line"}));
  EXPECT_TRUE(f.second.lines.empty());
  EXPECT_EQ(f.log.Live().LineCount(), 0u);
  EXPECT_EQ(f.log.CharCount(), 0);
}

TEST(MainLog, PauseFreezesTheViewWhileTheLiveLogKeepsReceiving) {
  LogFixture f;
  f.second.store.Append("second", 0);
  f.Received("before");
  EXPECT_EQ(f.log.PauseCaption(), "||");
  // While paused, Displayed is a frozen copy of the live lines followed by a blank line and the
  // STOP marker. The second log gets the same treatment, and its button is disabled.
  f.log.TogglePause();
  EXPECT_TRUE(f.log.Paused());
  EXPECT_EQ(f.log.PauseCaption(), ">");
  EXPECT_FALSE(f.log.SecondLogButtonEnabled());
  const std::vector<std::string> frozen = {"< before", "", ">>>>>>>>>> STOP <<<<<<<<<<"};
  EXPECT_EQ(Lines(f.log.Displayed()), frozen);
  EXPECT_EQ(Lines(f.log.SecondSnapshot()),
            (std::vector<std::string>{"second", "", ">>>>>>>>>> STOP <<<<<<<<<<"}));

  f.Received("while paused");
  f.Received("ERR again");  // a capture while paused does not pause again
  EXPECT_EQ(Lines(f.log.Displayed()), frozen);

  f.log.TogglePause();
  EXPECT_FALSE(f.log.Paused());
  EXPECT_TRUE(f.log.SecondLogButtonEnabled());
  // After resuming, the view shows the live log again, including the lines received during the
  // pause, without the blank line or the marker.
  EXPECT_EQ(Lines(f.log.Displayed()),
            (std::vector<std::string>{"< before", "< while paused", "< ERR again"}));
}

TEST(MainLog, CaptureShowsTheLineThenPauses) {
  LogFixture f;
  f.Received("ok");
  f.Received("ERR 5");
  EXPECT_TRUE(f.log.Paused());
  // The capturing line is appended to the live log before the pause takes effect, so it appears in
  // the snapshot just above the marker.
  EXPECT_EQ(Lines(f.log.Snapshot()),
            (std::vector<std::string>{"< ok", "< ERR 5", "", ">>>>>>>>>> STOP <<<<<<<<<<"}));
}

TEST(MainLog, ClearLogEmptiesLogAndSnapshotsAndCounts) {
  LogFixture f;
  f.Received("a");
  f.log.PauseLog();
  // This clears the live log, both snapshots and the character count, and resets the second log's
  // character count once. It does not clear the second log's lines, whereas ClearLogs does.
  f.log.ClearLogAndSnapshots();
  EXPECT_EQ(f.log.Live().LineCount(), 0u);
  EXPECT_EQ(f.log.Snapshot().LineCount(), 0u);
  EXPECT_EQ(f.log.SecondSnapshot().LineCount(), 0u);
  EXPECT_EQ(f.log.CharCount(), 0);
  EXPECT_EQ(f.second.countResets, 1);
  EXPECT_EQ(f.second.clears, 0);  // the live second log keeps its lines

  f.Received("b");
  f.log.ClearLogs();
  EXPECT_EQ(f.log.Live().LineCount(), 0u);
  EXPECT_EQ(f.second.clears, 1);
}

TEST(MainLog, QuietIndicationTurnsTheBackgroundAfterTheQuietTime) {
  LogWindowSettings window;
  window.quietIndication = true;
  // One second at ten housekeeping ticks per second means the colour changes on the tenth tick
  // after a restart.
  window.quietSeconds = 1;
  MainLog log(window);
  const LogColour background = window.backgroundColour;
  const LogColour quiet = window.quietColour;

  // Nothing read yet: no countdown runs, the background stays.
  EXPECT_EQ(log.HousekeepingTick(true), background);
  log.RestartQuietCountdown();
  // Ticks one to nine after the restart still return the background colour.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(log.HousekeepingTick(true), background) << i;
  EXPECT_EQ(log.HousekeepingTick(true), quiet);  // tenth tick of 100 ms
  EXPECT_EQ(log.HousekeepingTick(true), quiet);
  log.RestartQuietCountdown();  // a new reception turns it back
  EXPECT_EQ(log.HousekeepingTick(true), background);

  for (int i = 0; i < 20; ++i) log.HousekeepingTick(true);
  // After more than ten ticks the countdown has run out, but a tick that reports no connection
  // still returns the background colour.
  EXPECT_EQ(log.HousekeepingTick(false), background);  // not connected

  log.RestartQuietCountdown();
  for (int i = 0; i < 20; ++i) log.HousekeepingTick(true);
  window.quietIndication = false;
  // The change made to window after MainLog was built takes effect, so MainLog reads these
  // settings as they are at each tick.
  EXPECT_EQ(log.HousekeepingTick(true), background);
}

}  // namespace
}  // namespace lorvex
