#include "config/legacy_settings.h"

#include <gtest/gtest.h>

namespace lorvex {
namespace {

struct BitOf {
  uint32_t bit;
  bool TerminalSet::*field;
};

const BitOf kDisplayBits[] = {
    {0x01, &TerminalSet::lineEnd0D},         {0x02, &TerminalSet::lineEnd0A},
    {0x04, &TerminalSet::lineEnd00},         {0x08, &TerminalSet::lineEnd0D0A},
    {0x10, &TerminalSet::pauseOn},           {0x40, &TerminalSet::byteCountOn},
    {0x80, &TerminalSet::separatorByte1On},  {0x100, &TerminalSet::resetFifoOnClose},
    {0x200, &TerminalSet::noDataAlert},      {0x400, &TerminalSet::substringAlert},
    {0x800, &TerminalSet::byteCountAlert},   {0x1000, &TerminalSet::maximizeOnAlert},
    {0x2000, &TerminalSet::fileSentAlert},   {0x4000, &TerminalSet::autoCleanHexOn},
    {0x8000, &TerminalSet::autoCleanAsciiOn}, {0x40000, &TerminalSet::beforeByte1On},
    {0x80000, &TerminalSet::beforeByte2On},  {0x100000, &TerminalSet::separatorByte2On},
};

const BitOf kSecondLogBits[] = {
    {0x01, &TerminalSet::secondLogAscii},        {0x02, &TerminalSet::secondLogHex},
    {0x04, &TerminalSet::secondLogTx},           {0x08, &TerminalSet::secondLogRx},
    {0x10, &TerminalSet::secondLogIgnoreFilter}, {0x40, &TerminalSet::secondLogShowMode},
    {0x80, &TerminalSet::secondLogDec},          {0x100, &TerminalSet::secondLogCustom},
};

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
    g.displayFlags = 0x20 | b.bit;
    TerminalSet set = DefaultTerminalSet(1);
    MigrateGlobalIntoSet(g, false, set);
    for (const BitOf& other : kDisplayBits) EXPECT_EQ(set.*other.field, other.bit == b.bit) << b.bit;
  }
  for (const BitOf& b : kSecondLogBits) {
    GlobalSettings g;
    g.secondLogFlags = 0x20 | b.bit;
    TerminalSet set = DefaultTerminalSet(1);
    MigrateGlobalIntoSet(g, false, set);
    for (const BitOf& other : kSecondLogBits) EXPECT_EQ(set.*other.field, other.bit == b.bit) << b.bit;
  }
}

TEST(LegacySettings, LegacyValuesAndTheirRules) {
  GlobalSettings g;
  g.displayFlags = 0x20;
  g.legacyPauseMs = 250;
  g.legacyFilterText = "ERR";
  g.legacyFilterIsAlert = 1;
  g.legacyAlertSubstring = "ignored";
  g.legacyAutoCleanLimit = 0;
  g.legacyClearBeforeSend = 1;
  g.legacyTimePrefix = true;
  g.legacySeparatorByte1 = 0x3A;
  TerminalSet set = DefaultTerminalSet(1);
  MigrateGlobalIntoSet(g, false, set);
  EXPECT_EQ(set.pauseMs, 250);
  EXPECT_EQ(set.filterText, "ERR");
  EXPECT_TRUE(set.substringAlert);
  EXPECT_EQ(set.alertSubstring, "ERR");
  EXPECT_EQ(set.autoCleanLimit, 1500000);
  EXPECT_TRUE(set.clearBeforeSend);
  EXPECT_TRUE(set.timePrefix);
  EXPECT_EQ(set.separatorByte1, 0x3A);

  g.displayFlags = 0;  // nothing stored: the pause is 100 ms
  MigrateGlobalIntoSet(g, false, set);
  EXPECT_EQ(set.pauseMs, 100);
}

TEST(LegacySettings, CopiesAtExitGiveTheSetBack) {
  TerminalSet set = DefaultTerminalSet(1);
  set.commandLine = "AT";
  set.filterText = "F";
  set.alertSubstring = "A";
  set.autoCleanHex = "0D";
  set.autoCleanAscii = "x";
  set.lineEnd0A = false;
  set.byteCountOn = true;
  set.secondLogDec = true;
  set.secondLogHex = false;
  set.separatorByte2On = true;
  set.clearBeforeSend = true;
  set.countPrefix = true;
  set.pauseMs = 7;
  set.noDataAlertMs = 8;
  set.autoCleanLimit = 9;
  GlobalSettings g;
  StoreGlobalOnlyFlags(g, true, false);
  StoreLegacyCopies(set, g);
  EXPECT_NE(g.displayFlags & 0x20, 0u);
  EXPECT_NE(g.secondLogFlags & 0x20, 0u);
  EXPECT_TRUE(StoredEventLogWriteInFile(g));
  EXPECT_FALSE(StoredAutoConnectAtStart(g));

  TerminalSet back = DefaultTerminalSet(1);
  MigrateGlobalIntoSet(g, false, back);
  EXPECT_EQ(back, set);

  StoreGlobalOnlyFlags(g, false, true);
  EXPECT_FALSE(StoredEventLogWriteInFile(g));
  EXPECT_TRUE(StoredAutoConnectAtStart(g));
  EXPECT_FALSE(StoredAutoConnectAtStart(GlobalSettings{}));
}

TEST(LegacySettings, AllSetsTakeTheSendModeOfTheStoredCurrentSet) {
  TerminalSets sets;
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
