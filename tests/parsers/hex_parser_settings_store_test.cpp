// Loading and saving of the HEX parser settings in the settings folder.
#include "parsers/hex_parser_settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/file_size.h"
#include "parsers/hex_test_bytes.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::Bytes;
using test::Le32;
using test::ReadBytes;
using test::Str;
using test::TempDir;
using test::WriteBytes;

constexpr uint32_t kDialogColour = 0x00C0C0C0;
// One list's record takes 3528 bytes in the older files and at the start of the current file, so
// list n begins at byte (n-1) * 3528.
constexpr std::size_t kListSize = 3528;

// An older file whose list 1 is named `firstName`, with sync on and list 7 current.
Bytes OldFileBytes(int listCount, const std::string& firstName) {
  // The buffer starts zero-filled at the size an older file with `listCount` lists has. Everything
  // not written below reads as zero.
  Bytes bytes(OldHexParserFileSize(listCount), 0);
  // Each list's name goes at the start of that list's record. List 1 gets the caller's name, so
  // the tests can tell which file was read.
  for (int n = 1; n <= listCount; ++n)
    Str(bytes, static_cast<std::size_t>(n - 1) * kListSize, n == 1 ? firstName : "Old" + std::to_string(n));
  // The store reads this string back as List(1).params[0].name, as the test of the short file
  // checks.
  Str(bytes, 72 + 35, "old param");  // list 1, parameter 0
  // The trailer follows the last list. Its first byte is the sync flag, which the store reads as
  // SyncWithTerminal() true. The little-endian 32-bit value 4 bytes later is the current list, 7.
  const std::size_t tail = static_cast<std::size_t>(listCount) * kListSize;
  bytes[tail] = 1;
  Le32(bytes, tail + 4, 7);
  return bytes;
}

// A current-format file that differs from defaults only in list 1's name, list 1's logMain and the
// current list, which is 9 unless given. Those three values show whether lists, options and the
// trailer were read.
Bytes CurrentFileBytes(const std::string& firstName, int32_t currentList = 9) {
  HexParserConfig config;
  config.lists[0].name = firstName;
  config.options[0].logMain = true;
  config.currentList = currentList;
  return EncodeParserCfgHex(config);
}

// FileSizeOf is negative for a missing path, so an empty file still counts as existing here.
bool Exists(const std::string& path) { return FileSizeOf(path) >= 0; }

// With an empty folder, Load uses defaults and writes a full 1,141,608-byte ParserCfgHex. Every
// list's name sits at the start of its record, all parameters are disabled, list 1 is current and
// sync is off.
TEST(HexParserSettingsStore, FreshStartWritesTheFullFileOfDefaultLists) {
  TempDir dir;
  HexParserSettingsStore store(dir.Path(), kDialogColour);
  const HexParserLoadReport report = store.Load();
  EXPECT_EQ(report.source, HexParserLoadSource::kDefaults);
  EXPECT_TRUE(report.fileWritten);
  EXPECT_TRUE(report.errors.empty());

  const Bytes bytes = ReadBytes(dir.File("ParserCfgHex"));
  ASSERT_EQ(bytes.size(), 1'141'608u);
  for (int n = 1; n <= 200; ++n) {
    const std::string name = "Parser \xB9 " + std::to_string(n);
    const std::size_t at = static_cast<std::size_t>(n - 1) * kListSize;
    // The byte at the record start is the name's length, and that many name bytes follow it.
    EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(at) + 1,
                          bytes.begin() + static_cast<long>(at) + 1 + bytes[at]),
              name);
    EXPECT_EQ(store.List(n).name, name);
    EXPECT_TRUE(store.Options(n).enabled);
    for (const auto& p : store.List(n).params) EXPECT_FALSE(p.enabled);
  }
  EXPECT_EQ(store.CurrentList(), 1);
  EXPECT_FALSE(store.SyncWithTerminal());
}

// Which file is read when several are there, and which files remain.
TEST(HexParserSettingsStore, FourStepLoadingRule) {
  // Each case sets which of the three files exist beforehand, then gives the expected source, the
  // expected name of list 1 and whether each older file still exists afterwards.
  struct Case {
    const char* title;
    bool shortFile, longFile, currentFile;
    HexParserLoadSource source;
    const char* firstListName;
    bool shortRemains, longRemains;
  };
  // The current file wins over both older files, and the long older file wins over the short one.
  // An older file that was read is removed once converted. Any file that was not read stays where
  // it is.
  const Case cases[] = {
      {"short only", true, false, false, HexParserLoadSource::kOldShortFile, "short", false, false},
      {"long only", false, true, false, HexParserLoadSource::kOldLongFile, "long", false, false},
      {"both older files", true, true, false, HexParserLoadSource::kOldLongFile, "long", true, false},
      {"long beside current", false, true, true, HexParserLoadSource::kCurrentFile, "current", false, true},
      // A leftover short file never overwrites newer settings.
      {"short beside current", true, false, true, HexParserLoadSource::kCurrentFile, "current", true, false},
      {"current only", false, false, true, HexParserLoadSource::kCurrentFile, "current", false, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // The short older file holds 100 lists and the long one holds 200. Both use OldFileBytes, so
    // only the first list's name differs.
    if (c.shortFile) WriteBytes(dir.File("ParserHex_Cfg"), OldFileBytes(100, "short"));
    if (c.longFile) WriteBytes(dir.File("ParserHexCfg"), OldFileBytes(200, "long"));
    if (c.currentFile) WriteBytes(dir.File("ParserCfgHex"), CurrentFileBytes("current"));
    HexParserSettingsStore store(dir.Path(), kDialogColour);
    const HexParserLoadReport report = store.Load();
    EXPECT_EQ(report.source, c.source) << c.title;
    EXPECT_TRUE(report.errors.empty()) << c.title;
    EXPECT_EQ(store.List(1).name, c.firstListName) << c.title;
    EXPECT_EQ(Exists(dir.File("ParserHex_Cfg")), c.shortRemains) << c.title;
    EXPECT_EQ(Exists(dir.File("ParserHexCfg")), c.longRemains) << c.title;
    // In every case the current file ends up at full size, whether it was read or written.
    EXPECT_EQ(FileSizeOf(dir.File("ParserCfgHex")), 1'141'608) << c.title;
  }
}

// A 100-list file fills lists 1 to 100 and leaves 101 to 200 at their defaults. Older files carry
// no options, so every list's options are defaults. Sync and the current list 7 come from the
// trailer. The newly written file decodes back to exactly the settings in memory.
TEST(HexParserSettingsStore, ShortOlderFileFillsListsOneToHundred) {
  TempDir dir;
  WriteBytes(dir.File("ParserHex_Cfg"), OldFileBytes(100, "short"));
  HexParserSettingsStore store(dir.Path(), kDialogColour);
  const HexParserLoadReport report = store.Load();
  EXPECT_TRUE(report.fileWritten);
  EXPECT_FALSE(Exists(dir.File("ParserHex_Cfg")));
  EXPECT_EQ(store.List(1).params[0].name, "old param");
  EXPECT_EQ(store.List(100).name, "Old100");
  for (int n = 101; n <= 200; ++n) EXPECT_EQ(store.List(n), DefaultHexList(n));
  for (int n = 1; n <= 200; ++n) EXPECT_EQ(store.Options(n), HexListOptions{});
  EXPECT_TRUE(store.SyncWithTerminal());
  EXPECT_EQ(store.CurrentList(), 7);

  HexParserConfig onDisk;
  EXPECT_TRUE(DecodeParserCfgHex(ReadBytes(dir.File("ParserCfgHex")), onDisk));
  EXPECT_EQ(onDisk, store.Config());
}

// Zero-length files count as absent, so Load falls back to defaults and replaces the empty current
// file with a full-size one.
TEST(HexParserSettingsStore, EmptyFilesCountAsMissing) {
  TempDir dir;
  WriteBytes(dir.File("ParserHex_Cfg"), {});
  WriteBytes(dir.File("ParserCfgHex"), {});
  HexParserSettingsStore store(dir.Path(), kDialogColour);
  EXPECT_EQ(store.Load().source, HexParserLoadSource::kDefaults);
  EXPECT_EQ(FileSizeOf(dir.File("ParserCfgHex")), 1'141'608);
}

// A current file cut to two whole list records and 10 more bytes keeps those two lists. Its
// options and trailer are past the cut, so logMain stays off and the current list falls back to 1.
// The cut file is kept byte for byte as ParserCfgHex.bad, a full file is written and one note is
// reported.
TEST(HexParserSettingsStore, ShortCurrentFileIsKeptAsideAndWhatItHeldWholeIsUsed) {
  TempDir dir;
  Bytes bytes = CurrentFileBytes("current");
  bytes.resize(kListSize * 2 + 10);
  WriteBytes(dir.File("ParserCfgHex"), bytes);
  HexParserSettingsStore store(dir.Path(), kDialogColour);
  const HexParserLoadReport report = store.Load();
  EXPECT_EQ(store.List(1).name, "current");
  EXPECT_FALSE(store.Options(1).logMain);  // the options were cut off
  EXPECT_EQ(store.CurrentList(), 1);
  EXPECT_EQ(ReadBytes(dir.File("ParserCfgHex.bad")), bytes);
  EXPECT_EQ(FileSizeOf(dir.File("ParserCfgHex")), 1'141'608);
  EXPECT_TRUE(report.fileWritten);
  EXPECT_EQ(report.notes.size(), 1u);
}

// A file longer than expected has its expected part read in full, options and the current list 9
// included. The file is not rewritten, the extra bytes stay and one note is reported.
TEST(HexParserSettingsStore, LongCurrentFileIsReadAndLeftAlone) {
  TempDir dir;
  Bytes bytes = CurrentFileBytes("current");
  bytes.resize(bytes.size() + 100, 0x33);
  WriteBytes(dir.File("ParserCfgHex"), bytes);
  HexParserSettingsStore store(dir.Path(), kDialogColour);
  const HexParserLoadReport report = store.Load();
  EXPECT_EQ(store.List(1).name, "current");
  EXPECT_TRUE(store.Options(1).logMain);
  EXPECT_EQ(store.CurrentList(), 9);
  EXPECT_FALSE(report.fileWritten);
  EXPECT_EQ(report.notes.size(), 1u);
  EXPECT_EQ(ReadBytes(dir.File("ParserCfgHex")), bytes);
}

// A long older file cut after 150 list records converts lists 1 to 150. List 151 stays default,
// and the missing trailer leaves sync off. The cut file moves to ParserHexCfg.bad and the current
// file is written at full size.
TEST(HexParserSettingsStore, ShortOlderFileIsConvertedAsFarAsItGoesAndKeptAside) {
  TempDir dir;
  Bytes bytes = OldFileBytes(200, "long");
  bytes.resize(kListSize * 150);
  WriteBytes(dir.File("ParserHexCfg"), bytes);
  HexParserSettingsStore store(dir.Path(), kDialogColour);
  store.Load();
  EXPECT_EQ(store.List(150).name, "Old150");
  EXPECT_EQ(store.List(151), DefaultHexList(151));
  EXPECT_FALSE(store.SyncWithTerminal());
  EXPECT_FALSE(Exists(dir.File("ParserHexCfg")));
  EXPECT_EQ(ReadBytes(dir.File("ParserHexCfg.bad")), bytes);
  EXPECT_EQ(FileSizeOf(dir.File("ParserCfgHex")), 1'141'608);
}

// A stored current list outside 1 to 200 is clamped: 0 and -5 become 1, and 201 becomes 200. A
// note is reported only when the value had to change.
TEST(HexParserSettingsStore, StoredCurrentListOutsideTheRangeIsClamped) {
  for (const auto& [stored, used] : {std::pair{0, 1}, std::pair{-5, 1}, std::pair{201, 200}, std::pair{200, 200}}) {
    TempDir dir;
    WriteBytes(dir.File("ParserCfgHex"), CurrentFileBytes("current", stored));
    HexParserSettingsStore store(dir.Path(), kDialogColour);
    const HexParserLoadReport report = store.Load();
    EXPECT_EQ(store.CurrentList(), used) << stored;
    EXPECT_EQ(report.notes.size(), stored == used ? 0u : 1u) << stored;
  }
}

// A directory named ParserCfgHex makes writing the converted file fail with one kIo error. The
// older file is then kept unchanged, while the converted settings are still used in memory.
TEST(HexParserSettingsStore, FailedConversionKeepsTheOlderFile) {
  TempDir dir;
  const Bytes old = OldFileBytes(100, "short");
  WriteBytes(dir.File("ParserHex_Cfg"), old);
  ASSERT_EQ(::mkdir(dir.File("ParserCfgHex").c_str(), 0755), 0);  // cannot be replaced by a file
  HexParserSettingsStore store(dir.Path(), kDialogColour);
  const HexParserLoadReport report = store.Load();
  EXPECT_FALSE(report.fileWritten);
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_EQ(report.errors[0].code, ErrorCode::kIo);
  EXPECT_EQ(ReadBytes(dir.File("ParserHex_Cfg")), old);
  EXPECT_EQ(store.List(1).name, "short");  // the settings are in use all the same
}

// A directory in place of ParserCfgHex.tmp blocks the new file. Save and SaveAtExit both report
// kIo, and the existing ParserCfgHex keeps its old bytes.
TEST(HexParserSettingsStore, FailedSaveKeepsTheOldFile) {
  TempDir dir;
  HexParserSettingsStore store(dir.Path(), kDialogColour);
  store.Load();
  const Bytes before = ReadBytes(dir.File("ParserCfgHex"));
  store.SetCurrentListName("changed");
  ASSERT_EQ(::mkdir(dir.File("ParserCfgHex.tmp").c_str(), 0755), 0);  // the new file cannot be made
  EXPECT_EQ(store.Save().code, ErrorCode::kIo);
  EXPECT_EQ(store.SaveAtExit().code, ErrorCode::kIo);
  EXPECT_EQ(ReadBytes(dir.File("ParserCfgHex")), before);
}

// A change to a list's name, the sync flag and a list's options, once saved, loads into a second
// store as an identical config.
TEST(HexParserSettingsStore, SavedSettingsLoadAgain) {
  TempDir dir;
  HexParserSettingsStore store(dir.Path(), kDialogColour);
  store.Load();
  store.SelectList(42);
  store.SetCurrentListName("forty-two");
  store.SetSyncWithTerminal(true);
  store.Options(42).logSecondary = true;
  ASSERT_FALSE(store.Save().failed());

  HexParserSettingsStore again(dir.Path(), kDialogColour);
  again.Load();
  EXPECT_EQ(again.Config(), store.Config());
}

// SaveAtExit writes only over an existing, non-empty ParserCfgHex. With no file it creates
// nothing, and with an empty file it leaves it empty, neither counting as a failure. A one-byte
// file is replaced by the full settings.
TEST(HexParserSettingsStore, ProgramEndWritesOnlyOverAnExistingFile) {
  TempDir dir;
  HexParserSettingsStore store(dir.Path(), kDialogColour);
  store.Load();
  store.SetCurrentListName("at exit");
  ASSERT_EQ(::unlink(dir.File("ParserCfgHex").c_str()), 0);
  EXPECT_FALSE(store.SaveAtExit().failed());
  EXPECT_FALSE(Exists(dir.File("ParserCfgHex")));

  WriteBytes(dir.File("ParserCfgHex"), {});
  EXPECT_FALSE(store.SaveAtExit().failed());
  EXPECT_EQ(FileSizeOf(dir.File("ParserCfgHex")), 0);

  WriteBytes(dir.File("ParserCfgHex"), {1});
  EXPECT_FALSE(store.SaveAtExit().failed());
  HexParserConfig onDisk;
  EXPECT_TRUE(DecodeParserCfgHex(ReadBytes(dir.File("ParserCfgHex")), onDisk));
  EXPECT_EQ(onDisk.lists[0].name, "at exit");
}

}  // namespace
}  // namespace lorvex
