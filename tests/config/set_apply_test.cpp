/*
 * Checks the translation between a stored TerminalSet, together with parts of GlobalSettings, and
 * the settings objects the terminal uses: separation, display, main port and log window. It also
 * checks the stored filter mode and the directory fields. Each FromSet, FromConfig or FromGlobal
 * call is paired with a SetFrom or Store call that writes back. Most tests go both ways, so a
 * value that survives only one direction fails.
 */
#include "config/set_apply.h"

#include <gtest/gtest.h>

#include "config/legacy_settings.h"
#include "config/settings_directories.h"

namespace lorvex {
namespace {

TEST(SetApply, SeparationOfASet) {
  TerminalSet set = DefaultTerminalSet(1);
  for (std::size_t k = 0; k < 6; ++k) {
    // Sequence k gets four bytes counting up from 0x10 × (k + 1), and only sequence 3 (k = 2) is
    // off, so a mix-up of sequences or of their switches shows.
    const auto b = static_cast<uint8_t>(0x10 * (k + 1));
    set.sequences[k] = {b, static_cast<uint8_t>(b + 1), static_cast<uint8_t>(b + 2),
                        static_cast<uint8_t>(b + 3)};
    set.sequenceOn[k] = k != 2;
  }
  set.separatorByte1 = 0x1FF;  // only the low byte counts
  set.separatorByte1On = true;
  set.separatorByte2 = 0x7E;
  set.beforeByte2 = 0xAA;
  set.beforeByte2On = true;
  set.byteCountOn = true;
  set.packetLength = 64;
  set.pauseMs = -5;  // damaged: limited to the field's range

  const SeparationSettings s = SeparationFromSet(set);
  // Pairs each after-rule with the set's sequence index; lengths are not kept in the set, so they
  // stay at the SeparationSettings defaults.
  const std::pair<SeparationSettings::AfterRule, std::size_t> rules[] = {
      {SeparationSettings::kSequence1, 0}, {SeparationSettings::kSequence2, 1},
      {SeparationSettings::kSequence3, 2}, {SeparationSettings::kSequence4, 3},
      {SeparationSettings::kSequence5, 4}, {SeparationSettings::kSequence6, 5}};
  for (const auto& [rule, k] : rules) {
    EXPECT_EQ(s.after[rule].bytes, set.sequences[k]) << k;
    EXPECT_EQ(s.after[rule].on, set.sequenceOn[k]) << k;
    EXPECT_EQ(s.after[rule].length, SeparationSettings{}.after[rule].length);
  }
  EXPECT_EQ(s.after[SeparationSettings::kSingleByte1].bytes[0], 0xFF);
  EXPECT_TRUE(s.after[SeparationSettings::kSingleByte1].on);
  EXPECT_EQ(s.after[SeparationSettings::kSingleByte2].bytes[0], 0x7E);
  // separatorByte2On was left false, so the second single byte is carried but off.
  EXPECT_FALSE(s.after[SeparationSettings::kSingleByte2].on);
  EXPECT_EQ(s.beforeByte2, 0xAA);
  EXPECT_TRUE(s.beforeByte2On);
  EXPECT_TRUE(s.byteCountOn);
  EXPECT_EQ(s.byteCount, 64);
  EXPECT_EQ(s.pauseMs, 0);

  TerminalSet back = DefaultTerminalSet(1);
  SetFromSeparation(s, back);
  // SetFromSeparation writes back the limited values, so the original set is brought to 0xFF and 0
  // before the comparison.
  set.separatorByte1 = 0xFF;
  set.pauseMs = 0;
  EXPECT_EQ(back, set);

  // The default set separates like the default settings.
  const SeparationSettings d = SeparationFromSet(DefaultTerminalSet(1));
  const SeparationSettings expected;
  EXPECT_EQ(d.pauseOn, expected.pauseOn);
  EXPECT_EQ(d.pauseMs, expected.pauseMs);
  EXPECT_EQ(d.byteCount, expected.byteCount);
  EXPECT_EQ(d.lineEnd0D0A, expected.lineEnd0D0A);
  EXPECT_EQ(d.after[SeparationSettings::kSingleByte1].bytes, expected.after[SeparationSettings::kSingleByte1].bytes);
}

TEST(SetApply, DisplayOfASet) {
  TerminalSet set;
  set.readMode = 2;
  set.prefix.port = true;
  set.prefix.direction = true;
  GlobalSettings g;
  g.addDate = true;
  DisplaySettings d = DisplayFromSet(set, g);
  // readMode 2 maps to kDec; an out-of-range 9 falls back to kAscii, and kCustom is stored as 3.
  EXPECT_EQ(d.readMode, ReadMode::kDec);
  EXPECT_TRUE(d.prefix.port && d.prefix.direction && d.addDate);
  EXPECT_FALSE(d.prefix.time || d.prefix.count);
  set.readMode = 9;
  EXPECT_EQ(DisplayFromSet(set, g).readMode, ReadMode::kAscii);

  d.readMode = ReadMode::kCustom;
  d.prefix.time = true;
  d.addDate = false;
  // addDate lives in GlobalSettings, so SetFromDisplay writes it there and writes the prefix
  // switches into the set.
  SetFromDisplay(d, set, g);
  EXPECT_EQ(set.readMode, 3);
  EXPECT_TRUE(set.prefix.time);
  EXPECT_FALSE(g.addDate);
}

TEST(SetApply, MainPortSettings) {
  GlobalSettings g;
  g.portName = "ttyUSB1";
  g.baudIndex = 7;
  g.dataBitsIndex = 2;
  g.parityIndex = 9;  // out of range: "NO"
  g.stopBitsIndex = 2;
  g.handshakeIndex = 1;
  g.displayFlags = 0x20 | 0x20000;
  TerminalSet set;
  set.resetFifoOnClose = true;
  // dataBitsIndex 2 gives 7 bits, stopBitsIndex 2 gives two stop bits, handshakeIndex 1 gives RTS
  // on, and the 0x20000 flag bit gives auto connect at start.
  MainPortSettings s = MainPortFromConfig(g, set);
  EXPECT_EQ(s.portName, "ttyUSB1");
  EXPECT_EQ(s.baudText, "115200");  // no text stored: the list item
  EXPECT_EQ(s.dataBits, 7);
  EXPECT_EQ(s.parity, Parity::kNone);
  EXPECT_EQ(s.stopBits, StopBits::kTwo);
  EXPECT_EQ(s.handshake, Handshake::kRtsOn);
  EXPECT_TRUE(s.autoConnectAtStart);
  EXPECT_TRUE(s.resetFifoOnClose);
  // A baud index outside the list gives "1200"; once a baud text is stored, it is used instead of
  // the list item.
  g.baudIndex = 200;
  EXPECT_EQ(MainPortFromConfig(g, set).baudText, "1200");
  g.baudText = "250000";
  EXPECT_EQ(MainPortFromConfig(g, set).baudText, "250000");

  s.baudText = "9600";
  s.parity = Parity::kEven;
  s.autoConnectAtStart = false;
  s.resetFifoOnClose = false;
  // The port name is taken from the second argument, not from s; the baud text is stored both as
  // text and as its list index 3, and kEven is stored as parity index 2.
  StoreMainPort(s, "ttyACM0", g, set);
  EXPECT_EQ(g.portName, "ttyACM0");
  EXPECT_EQ(g.baudText, "9600");
  EXPECT_EQ(g.baudIndex, 3);
  EXPECT_EQ(g.parityIndex, 2);
  EXPECT_FALSE(StoredAutoConnectAtStart(g));
  EXPECT_FALSE(set.resetFifoOnClose);
  s.portName = "ttyACM0";
  const MainPortSettings back = MainPortFromConfig(g, set);
  EXPECT_EQ(back.baudText, s.baudText);
  EXPECT_EQ(back.dataBits, s.dataBits);
  EXPECT_EQ(back.parity, s.parity);
  EXPECT_EQ(back.stopBits, s.stopBits);
  EXPECT_EQ(back.handshake, s.handshake);
}

TEST(SetApply, LogWindowSettings) {
  GlobalSettings g;
  LogWindowSettings s = LogWindowFromGlobal(g);
  EXPECT_EQ(s.fontSize, 8);
  EXPECT_EQ(s.receivedColour, 0xFF0000u);
  EXPECT_EQ(s.backgroundColour, LogWindowSettings::kDefaultBackgroundColour);  // a system colour
  g.logFontSize = 1;
  EXPECT_EQ(LogWindowFromGlobal(g).fontSize, LogWindowSettings{}.fontSize);
  g.logFontSize = 80;
  // A size of 1 gives the default size and 80 is cut to 50; a hold time of 0 gives 2 seconds.
  EXPECT_EQ(LogWindowFromGlobal(g).fontSize, 50);
  g.activityHoldSeconds = 0;
  EXPECT_EQ(LogWindowFromGlobal(g).quietSeconds, 2);

  s.fontSize = 12;
  s.bold = true;
  s.quietIndication = true;
  s.quietSeconds = 30;
  s.backgroundColour = 0x00EEEEEE;
  StoreLogWindow(s, g);
  const LogWindowSettings back = LogWindowFromGlobal(g);
  EXPECT_EQ(back.fontSize, 12);
  EXPECT_TRUE(back.bold && back.quietIndication);
  EXPECT_EQ(back.quietSeconds, 30);
  EXPECT_EQ(back.backgroundColour, 0x00EEEEEEu);
  // The command font colour follows the sent colour.
  EXPECT_EQ(g.commandFontColour, s.sentColour);
}

TEST(SetApply, FilterModeOfTheGlobalSettings) {
  struct Case {
    int32_t stored;
    bool legacyCapture;
    int32_t mode;
  };
  // Stored modes 1 to 4 are kept; 0 gives 1 when the legacy capture flag is set and 3 otherwise;
  // other values give 3 whatever the flag.
  const Case cases[] = {{1, false, 1}, {2, true, 2}, {3, true, 3}, {4, false, 4},
                        {0, true, 1},  {0, false, 3}, {5, true, 3}, {-1, true, 3}};
  for (const Case& c : cases) {
    GlobalSettings g;
    g.filterMode = c.stored;
    g.legacyFilterCapture = c.legacyCapture;
    EXPECT_EQ(FilterModeFromConfig(g), c.mode) << c.stored << " " << c.legacyCapture;
  }
}

TEST(SettingsDirectories, LongPathsAreRefused) {
  GlobalSettings g;
  g.commandDir = "/old/";
  // 249 bytes are accepted and 250 refused; a refused field keeps its old value while the others
  // are stored, and storing the directories read back from g is accepted.
  const DirectoriesCheck check =
      StoreDirectories({std::string(249, 'l'), std::string(250, 'c'), "/data/"}, g);
  EXPECT_FALSE(check.AllAccepted());
  EXPECT_EQ(check.refused, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(g.logDir, std::string(249, 'l'));
  EXPECT_EQ(g.commandDir, "/old/");
  EXPECT_EQ(g.dataDir, "/data/");
  EXPECT_TRUE(StoreDirectories(DirectoriesFromGlobal(g), g).AllAccepted());
  EXPECT_EQ(kLongDirectoryPathMessage, "Long directory path");
  // DirectoryFieldText adds a trailing slash unless one is already there.
  EXPECT_EQ(DirectoryFieldText("/home/u/logs"), "/home/u/logs/");
  EXPECT_EQ(DirectoryFieldText("/"), "/");
}

}  // namespace
}  // namespace lorvex
