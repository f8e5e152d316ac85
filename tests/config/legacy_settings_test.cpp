/*
 * Checks how the values that the global record holds for a terminal set (two flag words, legacy
 * texts and numbers) are moved into a TerminalSet by MigrateGlobalIntoSet, and how
 * StoreGlobalOnlyFlags and StoreLegacyCopies write them back at exit. The bit tables pair each
 * flag bit with the set member it switches. Each member is reached through the Own and Rule
 * accessors, so one loop covers members of the set and of its log rules.
 */
#include "config/legacy_settings.h"

#include <gtest/gtest.h>

#include "set_member_refs.h"

namespace lorvex {
namespace {

using test::Own;
using test::Rule;

// One flag bit and an accessor that returns a reference to the bool member the bit must switch.
struct BitOf {
  uint32_t bit;
  test::SetFlag field;
};

// 0x20 is absent from both tables: every test that expects the flags to count as stored sets it,
// and with displayFlags at 0 the values count as not stored.
const BitOf kDisplayBits[] = {
    {0x01, &Own<&TerminalSet::lineEnd0D>},
    {0x02, &Own<&TerminalSet::lineEnd0A>},
    {0x04, &Own<&TerminalSet::lineEnd00>},
    {0x08, &Own<&TerminalSet::lineEnd0D0A>},
    {0x10, &Own<&TerminalSet::pauseOn>},
    {0x40, &Own<&TerminalSet::byteCountOn>},
    {0x80, &Own<&TerminalSet::separatorByte1On>},
    {0x100, &Own<&TerminalSet::resetFifoOnClose>},
    {0x200, &Rule<&LogRuleSetSettings::noDataAlert>},
    {0x400, &Rule<&LogRuleSetSettings::substringAlert>},
    {0x800, &Rule<&LogRuleSetSettings::byteCountAlert>},
    {0x1000, &Rule<&LogRuleSetSettings::maximizeOnAlert>},
    {0x2000, &Rule<&LogRuleSetSettings::fileSentAlert>},
    {0x4000, &Rule<&LogRuleSetSettings::autoCleanHexOn>},
    {0x8000, &Rule<&LogRuleSetSettings::autoCleanAsciiOn>},
    {0x40000, &Own<&TerminalSet::beforeByte1On>},
    {0x80000, &Own<&TerminalSet::beforeByte2On>},
    {0x100000, &Own<&TerminalSet::separatorByte2On>},
};

const BitOf kSecondLogBits[] = {
    {0x01, &Own<&TerminalSet::secondLogAscii>},
    {0x02, &Own<&TerminalSet::secondLogHex>},
    {0x04, &Own<&TerminalSet::secondLogTx>},
    {0x08, &Own<&TerminalSet::secondLogRx>},
    {0x10, &Own<&TerminalSet::secondLogIgnoreFilter>},
    {0x40, &Own<&TerminalSet::secondLogShowMode>},
    {0x80, &Own<&TerminalSet::secondLogDec>},
    {0x100, &Own<&TerminalSet::secondLogCustom>},
};

// Empty GlobalSettings turn the set back into the default set, undoing the two changed members;
// the bool argument picks the second log's form, ASCII when sending is HEX.
TEST(LegacySettings, NothingStoredGivesTheDefaultSet) {
  TerminalSet set = DefaultTerminalSet(4);
  set.secondLogDec = true;
  set.pauseOn = false;
  MigrateGlobalIntoSet(GlobalSettings{}, false, set);
  EXPECT_EQ(set, DefaultTerminalSet(4));

  MigrateGlobalIntoSet(GlobalSettings{}, true, set);  // HEX sending: ASCII in the second log
  EXPECT_TRUE(set.secondLogAscii);
  EXPECT_FALSE(set.secondLogHex);
  EXPECT_TRUE(set.secondLogTx && set.secondLogRx);
}

TEST(LegacySettings, EachFlagBitReachesItsSwitch) {
  for (const BitOf& b : kDisplayBits) {
    GlobalSettings g;
    // With 0x20 set, the word counts as stored, so every member whose bit is clear must come out
    // false whatever the default set holds, and exactly one member per pass is true.
    g.displayFlags = 0x20 | b.bit;
    TerminalSet set = DefaultTerminalSet(1);
    MigrateGlobalIntoSet(g, false, set);
    for (const BitOf& other : kDisplayBits) EXPECT_EQ(other.field(set), other.bit == b.bit) << b.bit;
  }
  for (const BitOf& b : kSecondLogBits) {
    GlobalSettings g;
    g.secondLogFlags = 0x20 | b.bit;
    TerminalSet set = DefaultTerminalSet(1);
    MigrateGlobalIntoSet(g, false, set);
    for (const BitOf& other : kSecondLogBits) EXPECT_EQ(other.field(set), other.bit == b.bit) << b.bit;
  }
}

TEST(LegacySettings, LegacyValuesAndTheirRules) {
  GlobalSettings g;
  g.displayFlags = 0x20;
  g.legacyPauseMs = 250;
  g.legacyFilterText = "ERR";
  // A filter that is an alert switches on the substring alert and uses the filter text as the
  // alert substring; the stored legacyAlertSubstring "ignored" is not taken.
  g.legacyFilterIsAlert = 1;
  g.legacyAlertSubstring = "ignored";
  // A stored limit of 0 gives 1500000, as checked below.
  g.legacyAutoCleanLimit = 0;
  g.legacyClearBeforeSend = 1;
  g.legacyTimePrefix = true;
  g.legacySeparatorByte1 = 0x3A;
  TerminalSet set = DefaultTerminalSet(1);
  MigrateGlobalIntoSet(g, false, set);
  EXPECT_EQ(set.pauseMs, 250);
  EXPECT_EQ(set.logRules.filterText, "ERR");
  EXPECT_TRUE(set.logRules.substringAlert);
  EXPECT_EQ(set.logRules.alertSubstring, "ERR");
  EXPECT_EQ(set.logRules.autoCleanLimit, 1500000);
  EXPECT_TRUE(set.logRules.clearBeforeSend);
  EXPECT_TRUE(set.prefix.time);
  EXPECT_EQ(set.separatorByte1, 0x3A);

  g.displayFlags = 0;  // nothing stored: the pause is 100 ms
  MigrateGlobalIntoSet(g, false, set);
  EXPECT_EQ(set.pauseMs, 100);
}

TEST(LegacySettings, CopiesAtExitGiveTheSetBack) {
  TerminalSet set = DefaultTerminalSet(1);
  set.commandLine = "AT";
  set.logRules.filterText = "F";
  set.logRules.alertSubstring = "A";
  set.logRules.autoCleanHex = "0D";
  set.logRules.autoCleanAscii = "x";
  set.lineEnd0A = false;
  set.byteCountOn = true;
  set.secondLogDec = true;
  set.secondLogHex = false;
  set.separatorByte2On = true;
  set.logRules.clearBeforeSend = true;
  set.prefix.count = true;
  set.pauseMs = 7;
  set.logRules.noDataAlertMs = 8;
  set.logRules.autoCleanLimit = 9;
  GlobalSettings g;
  // Sets the flag words' marker bits together with the event-log and auto-connect flags, which
  // live only in the global record.
  StoreGlobalOnlyFlags(g, true, false);
  StoreLegacyCopies(set, g);
  EXPECT_NE(g.displayFlags & 0x20, 0u);
  EXPECT_NE(g.secondLogFlags & 0x20, 0u);
  EXPECT_TRUE(StoredEventLogWriteInFile(g));
  EXPECT_FALSE(StoredAutoConnectAtStart(g));

  TerminalSet back = DefaultTerminalSet(1);
  // Migrating the copies into a fresh default set must rebuild every member changed above.
  MigrateGlobalIntoSet(g, false, back);
  EXPECT_EQ(back, set);

  StoreGlobalOnlyFlags(g, false, true);
  EXPECT_FALSE(StoredEventLogWriteInFile(g));
  EXPECT_TRUE(StoredAutoConnectAtStart(g));
  EXPECT_FALSE(StoredAutoConnectAtStart(GlobalSettings{}));
}

TEST(LegacySettings, AllSetsTakeTheSendModeOfTheStoredCurrentSet) {
  TerminalSets sets;
  // Set 5 is the stored current set, so its send mode of 1 decides the second log of all sets, set
  // 1 included, as the true argument does above; the legacy command line reaches set 100 too.
  sets.At(5).sendMode = 1;
  GlobalSettings g;
  g.currentSet = 5;
  g.legacyCommandLine = "X";
  MigrateGlobalIntoSets(g, sets);
  EXPECT_EQ(sets.At(100).commandLine, "X");
  EXPECT_TRUE(sets.At(1).secondLogAscii);
  EXPECT_FALSE(sets.At(1).secondLogHex);
}

}  // namespace
}  // namespace lorvex
