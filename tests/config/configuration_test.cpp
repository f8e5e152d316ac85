/*
 * Loads and saves the configuration folder: "ListConfig" holds the 100 terminal sets, "OldCmdList"
 * the history, "CnfgLVX" the global settings, and "CmdConfig" is an older macro file that is
 * converted once. Each test writes these files byte for byte, runs LoadConfiguration with a
 * recording prompt, and then checks the sets, the report, the prompt messages and the file sizes.
 * A file that cannot be used is renamed with ".bad" and defaults take its place. SaveSets writes
 * only when the sets are marked changed, while SaveAtExit always writes the sets file.
 */
#include "config/configuration.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/list_config_file.h"
#include "config_test_bytes.h"
#include "core/file_size.h"
#include "core/safe_file.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::Bytes;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// A "ListConfig" of 100 valid sets named "Saved k", cut or extended to size.
void WriteListConfig(const TempDir& dir, std::size_t size) {
  // Writes a valid file first, so resize_file then either cuts it or pads it with zero bytes; the
  // complete file is 100 records of 113,032 bytes, which is 11,303,200 bytes.
  TerminalSets sets;
  for (int n = 1; n <= 100; ++n) sets.At(n).name = "Saved " + std::to_string(n);
  ASSERT_FALSE(WriteListConfigFile(dir.File("ListConfig"), sets).failed());
  std::filesystem::resize_file(dir.File("ListConfig"), size);
}

void ExpectDefaultSets(const Configuration& config) {
  // ASSERT stops at the first set that differs, and the streamed n names that set.
  for (int n = 1; n <= 100; ++n) ASSERT_EQ(config.Sets().At(n), DefaultTerminalSet(n)) << n;
}

class ConfigurationTest : public ::testing::Test {
 protected:
  std::string File(const char* name) const { return dir.File(name); }
  // Every load in the fixture goes through the same prompt, so the tests can read the messages it
  // recorded.
  LoadReport Load(Configuration& config) { return config.LoadConfiguration(prompt); }

  TempDir dir;
  RecordingPrompt prompt;
};

TEST_F(ConfigurationTest, FirstStartWithoutFiles) {
  Configuration config(dir.Path());
  const LoadReport report = Load(config);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"A new configuration file has been created"});
  EXPECT_TRUE(report.setsCreated);
  EXPECT_FALSE(report.globalSettingsRead);
  EXPECT_TRUE(report.errors.empty());
  EXPECT_TRUE(report.events.empty());
  EXPECT_FALSE(config.SetsChanged());
  ExpectDefaultSets(config);
  EXPECT_EQ(config.Sets().At(1).name, "Terminal 1");
  EXPECT_EQ(config.Sets().At(100).name, "Terminal 100");
  EXPECT_EQ(config.Global(), GlobalSettings{});
  // The history is created at once, the global settings file empty.
  EXPECT_EQ(FileSizeOf(File("OldCmdList")), 128000);
  EXPECT_EQ(FileSizeOf(File("CnfgLVX")), 0);
  EXPECT_EQ(FileSizeOf(File("ListConfig")), -1);

  config.Global().currentSet = 7;
  config.History()[0] = "AT+RESET";
  // SaveAtExit writes the sets even though SetsChanged is false here, which is why "ListConfig"
  // now exists at its full size.
  ASSERT_FALSE(config.SaveAtExit().failed());
  EXPECT_EQ(FileSizeOf(File("ListConfig")), 11303200);
  EXPECT_EQ(FileSizeOf(File("OldCmdList")), 128000);
  EXPECT_EQ(FileSizeOf(File("CnfgLVX")), 5224);

  // A second Configuration on the same folder finds every file, so no "created" message appears
  // and the saved global value and history line come back.
  Configuration again(dir.Path());
  prompt.messages.clear();
  const LoadReport second = Load(again);
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_FALSE(second.setsCreated);
  EXPECT_TRUE(second.globalSettingsRead);
  ExpectDefaultSets(again);
  EXPECT_EQ(again.Global().currentSet, 7);
  EXPECT_EQ(again.History()[0], "AT+RESET");
}

TEST_F(ConfigurationTest, SaveSetsWritesOnlyChangedSets) {
  Configuration config(dir.Path());
  Load(config);
  // Nothing is marked changed yet, so this save does not create the file.
  ASSERT_FALSE(config.SaveSets().failed());
  EXPECT_EQ(FileSizeOf(File("ListConfig")), -1);  // nothing changed yet

  int windowStores = 0;
  // The callback runs once inside SaveSets, before the sets are encoded, so its change to set 5
  // reaches the file.
  config.SetStoreWindowFields([&] {
    ++windowStores;
    config.Sets().At(5).name = "From the window";
  });
  config.MarkSetsChanged();
  ASSERT_FALSE(config.SaveSets().failed());
  EXPECT_FALSE(config.SetsChanged());
  EXPECT_EQ(windowStores, 1);
  EXPECT_EQ(FileSizeOf(File("ListConfig")), 11303200);

  Configuration again(dir.Path());
  Load(again);
  EXPECT_EQ(again.Sets().At(5).name, "From the window");
}

TEST_F(ConfigurationTest, AFailedSaveIsReportedAndTriedAgain) {
  WriteBytes(File("plain"), Bytes{1});
  // The folder path names a regular file, so loading reports errors and every write fails.
  Configuration config(File("plain"));  // a folder that is a regular file
  const LoadReport report = Load(config);
  EXPECT_FALSE(report.errors.empty());
  ExpectDefaultSets(config);
  config.MarkSetsChanged();
  EXPECT_EQ(config.SaveSets().code, ErrorCode::kIo);
  // A failed save leaves the changed flag set, so a later SaveSets or SaveAtExit tries again.
  EXPECT_TRUE(config.SetsChanged());
  EXPECT_EQ(config.SaveAtExit().code, ErrorCode::kIo);
}

TEST(Configuration, UnusableSetFilesAreKeptAndReplacedByDefaults) {
  struct Case {
    const char* what;
    std::size_t size;
    bool badMarkerInRecord60;
  };
  // 50 × 113,032 bytes is too short, 11,303,200 − 1 bytes ends inside record 100, and the third
  // case is full size but record 60 (index 59) is damaged at byte 112,732 of its record.
  const Case cases[] = {
      {"truncated to 50 records", 50 * 113032, false},
      {"cut inside a record", 11303200 - 1, false},
      {"bad marker in record 60", 11303200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteListConfig(dir, c.size);
    if (c.badMarkerInRecord60) {
      Bytes bytes = ReadBytes(dir.File("ListConfig"));
      bytes[59 * 113032 + 112732] = 0x38;
      WriteBytes(dir.File("ListConfig"), bytes);
    }
    RecordingPrompt prompt;
    Configuration config(dir.Path());
    const LoadReport report = config.LoadConfiguration(prompt);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"A new configuration file has been created"});
    EXPECT_TRUE(report.setsCreated);
    ExpectDefaultSets(config);
    // The unusable file has been moved aside whole to ".bad" and not rewritten, so "ListConfig"
    // stays absent until the next save.
    EXPECT_EQ(FileSizeOf(dir.File("ListConfig")), -1);
    EXPECT_EQ(FileSizeOf(dir.File("ListConfig.bad")), static_cast<int64_t>(c.size));
    ASSERT_EQ(report.events.size(), 1u);
    EXPECT_NE(report.events[0].find("ListConfig.bad"), std::string::npos);

    ASSERT_FALSE(config.SaveAtExit().failed());
    EXPECT_EQ(FileSizeOf(dir.File("ListConfig")), 11303200);
    // Saving does not touch the file that was kept aside.
    EXPECT_EQ(FileSizeOf(dir.File("ListConfig.bad")), static_cast<int64_t>(c.size));
  }
}

TEST_F(ConfigurationTest, ExtraBytesAfterTheSetsAreIgnoredAndDropped) {
  // 777 extra bytes follow the 100 complete records; the sets still load with no message and
  // nothing is kept aside, and the save writes the exact size.
  WriteListConfig(dir, 11303200 + 777);
  Configuration config(dir.Path());
  const LoadReport report = Load(config);
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_FALSE(report.setsCreated);
  EXPECT_EQ(config.Sets().At(100).name, "Saved 100");
  ASSERT_FALSE(config.SaveAtExit().failed());
  EXPECT_EQ(FileSizeOf(File("ListConfig")), 11303200);
  EXPECT_FALSE(PathExists(File("ListConfig.bad")));
}

// Builds a "CmdConfig" of records of 102,580 bytes, all with marker 12345; only record hexRecord
// carries flag 0x1, which the conversion is expected to turn into HEX send and read modes.
Bytes OldMacroFileBytes(int records, int hexRecord) {
  Bytes file;
  for (int k = 1; k <= records; ++k) {
    const uint32_t flags = k == hexRecord ? 0x1 : 0x8000000;
    const Bytes rec = test::OldMacroRecordBytes(k, 12345, flags, "$0D");
    file.insert(file.end(), rec.begin(), rec.end());
  }
  return file;
}

TEST_F(ConfigurationTest, OldMacroFileIsConvertedOnceAndRenamed) {
  const Bytes old = OldMacroFileBytes(100, 3);
  WriteBytes(File("CmdConfig"), old);
  // An earlier "CmdConfigOld" already exists, so the converted file has to go to "CmdConfigOld1"
  // and the older file is left as it was.
  WriteBytes(File("CmdConfigOld"), Bytes{1, 2, 3});  // from an earlier conversion
  Configuration config(dir.Path());
  const LoadReport report = Load(config);
  EXPECT_TRUE(report.oldMacroFileConverted);
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_TRUE(config.SetsChanged());  // record 3 had to be brought up to date
  const TerminalSet& set3 = config.Sets().At(3);
  EXPECT_EQ(set3.name, "Old 3");
  EXPECT_EQ(set3.macros[5].command, "cmd6 of 3");
  EXPECT_EQ(set3.sendMode, 1);  // "HEX"
  EXPECT_EQ(set3.readMode, 1);
  EXPECT_EQ(config.Sets().At(2).sendMode, 0);
  EXPECT_EQ(config.Sets().At(2).readMode, 0);
  EXPECT_EQ(config.Sets().At(100).name, "Old 100");
  EXPECT_FALSE(PathExists(File("CmdConfig")));
  EXPECT_EQ(ReadBytes(File("CmdConfigOld")), (Bytes{1, 2, 3}));
  EXPECT_EQ(ReadBytes(File("CmdConfigOld1")), old);

  ASSERT_FALSE(config.SaveAtExit().failed());
  Configuration again(dir.Path());
  // "CmdConfig" was renamed during the first load, so the second load converts nothing and reads
  // the saved set 3 from "ListConfig".
  EXPECT_FALSE(Load(again).oldMacroFileConverted);
  EXPECT_EQ(again.Sets().At(3).sendMode, 1);
}

TEST_F(ConfigurationTest, IncompleteOldMacroFileIsOnlyRenamed) {
  // 99 records are one short of a full file, so nothing is converted, the file is only renamed,
  // and the sets start from defaults with the "created" message.
  WriteBytes(File("CmdConfig"), OldMacroFileBytes(99, 0));
  Configuration config(dir.Path());
  const LoadReport report = Load(config);
  EXPECT_FALSE(report.oldMacroFileConverted);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"A new configuration file has been created"});
  ExpectDefaultSets(config);
  EXPECT_FALSE(PathExists(File("CmdConfig")));
  EXPECT_EQ(FileSizeOf(File("CmdConfigOld")), 99 * 102580);
}

TEST_F(ConfigurationTest, ShortGlobalSettingsFileIsKeptAndInitialValuesUsed) {
  // 100 bytes are too few for the record, so the file is moved to "CnfgLVX.bad" and
  // GlobalSettings{} is used.
  WriteBytes(File("CnfgLVX"), Bytes(100, 0x55));
  Configuration config(dir.Path());
  const LoadReport report = Load(config);
  EXPECT_FALSE(report.globalSettingsRead);
  EXPECT_EQ(config.Global(), GlobalSettings{});
  EXPECT_EQ(FileSizeOf(File("CnfgLVX.bad")), 100);
  ASSERT_EQ(report.events.size(), 1u);
  EXPECT_NE(report.events[0].find("CnfgLVX.bad"), std::string::npos);
  // Writing the global settings afterwards produces the full 5224-byte file again.
  ASSERT_FALSE(config.WriteGlobalSettingsFile().failed());
  EXPECT_EQ(FileSizeOf(File("CnfgLVX")), 5224);
}

TEST_F(ConfigurationTest, NewSetsTakeTheLegacyValuesOfTheGlobalSettings) {
  GlobalSettings g;
  g.legacyCommandLine = "AT+GMR";
  g.legacyPacketLength = 32;
  g.displayFlags = 0x20 | 0x40;  // "Bytes rec" only
  g.currentSet = 9;
  // WriteGlobalSettingsRecord fills a buffer of exactly kRecordSize bytes, passed as a
  // fixed-extent span.
  Bytes rec(GlobalSettings::kRecordSize);
  WriteGlobalSettingsRecord(g, std::span<uint8_t, GlobalSettings::kRecordSize>(rec.data(), rec.size()));
  rec.resize(rec.size() + 10, 0xAB);  // bytes after the record are ignored
  WriteBytes(File("CnfgLVX"), rec);

  Configuration config(dir.Path());
  // No "ListConfig" exists, so every new default set takes its command line, packet length and
  // display switches from the legacy fields of the global settings.
  const LoadReport report = Load(config);
  EXPECT_TRUE(report.globalSettingsRead);
  EXPECT_EQ(config.Global(), g);
  for (int n : {1, 9, 100}) {
    const TerminalSet& set = config.Sets().At(n);
    EXPECT_EQ(set.name, "Terminal " + std::to_string(n));
    EXPECT_EQ(set.commandLine, "AT+GMR");
    EXPECT_EQ(set.packetLength, 32);
    EXPECT_TRUE(set.byteCountOn);
    EXPECT_FALSE(set.pauseOn);
  }

  // Once the sets are stored, the legacy values no longer reach them.
  config.Sets().At(2).commandLine = "mine";
  ASSERT_FALSE(config.SaveAtExit().failed());
  Configuration again(dir.Path());
  Load(again);
  EXPECT_EQ(again.Sets().At(2).commandLine, "mine");
  // The legacy field itself stays in the global settings; only set 2's stored value comes back.
  EXPECT_EQ(again.Global().legacyCommandLine, "AT+GMR");
}

}  // namespace
}  // namespace lorvex
