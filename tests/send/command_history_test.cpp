/*
 * Tests the command history, a fixed row of kEntries slots numbered from 1, and the log of sent
 * commands. Record puts a command at slot 1 and refuses empty or too long text. When an equal
 * entry exists, the copy nearest the end leaves and only the slots above it shift; otherwise the
 * last slot drops out. SetEntry and Load fill slots directly, cutting text to kMaxEntryLength, and
 * PopupItems lists entries by prefix, newest first. SentCommandsLog marks lines with their send
 * mode when asked and restarts its fill position after kMaxLines lines.
 */
#include "send/command_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "send/sent_commands_log.h"

namespace lorvex {
namespace {

// History with entries "c1".."c500" (entry n holds "c" + n).
CommandHistory FullHistory() {
  // Entry n holds "c" + n, so after a shift each slot's expected text can be computed from its
  // number.
  CommandHistory h;
  for (std::size_t n = 1; n <= CommandHistory::kEntries; ++n)
    h.SetEntry(n, "c" + std::to_string(n));
  return h;
}

TEST(CommandHistory, SameCommandTwiceLeavesOneEntryAtTheTop) {
  CommandHistory h;
  EXPECT_TRUE(h.Record("AT"));
  EXPECT_TRUE(h.Record("ATI"));
  // Recording AT again moves it to the top rather than adding a second copy, so slot 3 stays
  // empty.
  EXPECT_TRUE(h.Record("AT"));
  EXPECT_EQ(h.Entry(1), "AT");
  EXPECT_EQ(h.Entry(2), "ATI");
  EXPECT_EQ(h.Entry(3), "");
  EXPECT_EQ(h.PopupItems(""), (std::vector<std::string>{"AT", "ATI"}));
}

TEST(CommandHistory, KnownEntryMovesToTheTopAndOnlyTheOnesAboveShift) {
  CommandHistory h = FullHistory();
  // c37 sits at slot 37, so slots 1 to 36 shift down by one while slots 38 to 500 keep their text.
  ASSERT_TRUE(h.Record("c37"));
  EXPECT_EQ(h.Entry(1), "c37");
  for (std::size_t n = 2; n <= 37; ++n) EXPECT_EQ(h.Entry(n), "c" + std::to_string(n - 1)) << n;
  for (std::size_t n = 38; n <= 500; ++n) EXPECT_EQ(h.Entry(n), "c" + std::to_string(n)) << n;
}

TEST(CommandHistory, NewCommandPushesTheOldestOut) {
  CommandHistory h = FullHistory();
  // No entry equals "new", so every slot shifts and c500 drops out of the last slot.
  ASSERT_TRUE(h.Record("new"));
  EXPECT_EQ(h.Entry(1), "new");
  EXPECT_EQ(h.Entry(2), "c1");
  EXPECT_EQ(h.Entry(500), "c499");
}

TEST(CommandHistory, OfSeveralEqualEntriesTheOneNearestTheEndLeaves) {
  CommandHistory h;
  h.SetEntry(1, "a");
  h.SetEntry(3, "X");
  h.SetEntry(10, "X");
  h.SetEntry(11, "z");
  // X stands at slots 3 and 10. The copy at 10 leaves and slots 1 to 9 shift down, so the X from
  // slot 3 lands at 4 and the empty slot 9 becomes slot 10, while slot 11 keeps z.
  ASSERT_TRUE(h.Record("X"));
  EXPECT_EQ(h.Entry(1), "X");
  EXPECT_EQ(h.Entry(2), "a");
  EXPECT_EQ(h.Entry(4), "X");
  EXPECT_EQ(h.Entry(10), "");
  EXPECT_EQ(h.Entry(11), "z");
}

TEST(CommandHistory, LongAndEmptyCommandsAreNotRecorded) {
  CommandHistory h;
  EXPECT_TRUE(h.Record(std::string(254, 'x')));
  // Record returns false for 255 characters and for empty text, and the history stays as it was.
  EXPECT_FALSE(h.Record(std::string(255, 'y')));
  EXPECT_FALSE(h.Record(""));
  EXPECT_EQ(h.Entry(1), std::string(254, 'x'));
  EXPECT_EQ(h.Entry(2), "");
  // Loading cuts a text to what an entry holds.
  h.SetEntry(5, std::string(300, 'z'));
  EXPECT_EQ(h.Entry(5).size(), CommandHistory::kMaxEntryLength);
}

TEST(CommandHistory, LoadAndEntriesRoundTripForTheHistoryFile) {
  CommandHistory h = FullHistory();
  // Load replaces every slot: the three texts fill slots 1 to 3 and all further slots become
  // empty.
  h.Load({"a", "", std::string(300, 'b')});
  const std::vector<std::string> entries = h.Entries();
  ASSERT_EQ(entries.size(), CommandHistory::kEntries);
  EXPECT_EQ(entries[0], "a");
  EXPECT_EQ(entries[1], "");
  // The 300 characters are cut to 255, the length an entry holds.
  EXPECT_EQ(entries[2], std::string(255, 'b'));
  EXPECT_EQ(entries[3], "");  // the earlier entries are gone
  EXPECT_EQ(entries[499], "");
}

TEST(CommandHistory, PopupListsEntriesBeginningWithTheLineCaseSensitive) {
  CommandHistory h;
  // Recorded oldest first, so slot 1 onward reads AT, BOOT, ATI, at, AT+CSQ. The prefix AT keeps
  // AT, ATI and AT+CSQ in that order, but not the lowercase at.
  for (const char* c : {"AT+CSQ", "at", "ATI", "BOOT", "AT"}) h.Record(c);
  EXPECT_EQ(h.PopupItems("AT"), (std::vector<std::string>{"AT", "ATI", "AT+CSQ"}));
  EXPECT_EQ(h.PopupItems("ATX"), std::vector<std::string>{});
  EXPECT_EQ(h.PopupItems("").size(), 5u);
}

TEST(SentCommandsLog, ModeMarksAndEmptyingAfter500Lines) {
  SentCommandsLog log;
  // This first line is written before SetShowSendMode(true), so it carries no mode mark.
  log.WriteLogSendData("AT", SendMode::kAscii);
  log.SetShowSendMode(true);
  log.WriteLogSendData("AT", SendMode::kAscii);
  log.WriteLogSendData("01 02", SendMode::kHex);
  log.WriteLogSendData("1 2", SendMode::kDec);
  ASSERT_EQ(log.Lines().LineCount(), 4u);
  EXPECT_EQ(log.Lines().Line(0), "AT");
  EXPECT_EQ(log.Lines().Line(1), "[A] AT");
  EXPECT_EQ(log.Lines().Line(2), "[H] 01 02");
  EXPECT_EQ(log.Lines().Line(3), "[D] 1 2");

  while (log.Lines().LineCount() < SentCommandsLog::kMaxLines)
    log.WriteLogSendData("x", SendMode::kAscii);
  // With exactly kMaxLines lines the fill position is 500; one more line makes it start over at 0.
  EXPECT_EQ(log.FillPosition(), 500u);
  log.WriteLogSendData("x", SendMode::kAscii);  // the 501st line
  EXPECT_EQ(log.FillPosition(), 0u);
}

}  // namespace
}  // namespace lorvex
