// The settings folder under faults: files the command-line program cannot
// use (it only reads and says why), things that are not regular files in a
// settings file's place, and settings files that are links.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "config/configuration.h"
#include "config/global_settings.h"
#include "config_test_bytes.h"
#include "core/safe_file.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// What a folder holds: each entry's kind and bytes (regular files), link
// target (links) or nothing (anything else, never opened).
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    // symlink_status does not follow links, so a link is described by its target path and its
    // target is never opened.
    const fs::file_status st = fs::symlink_status(e.path());
    std::string value;
    if (fs::is_symlink(st)) {
      value = "link " + fs::read_symlink(e.path()).string();
    } else if (fs::is_regular_file(st)) {
      const Bytes bytes = ReadBytes(e.path().string());
      value = "file " + std::string(bytes.begin(), bytes.end());
    } else {
      // Anything else is named only by its type and never opened; opening a FIFO for reading would
      // wait for a writer.
      value = "other " + std::to_string(static_cast<int>(st.type()));
    }
    // Keyed by file name, so two snapshots compare equal whatever order the directory iterator
    // returns.
    out[e.path().filename().string()] = value;
  }
  return out;
}

// The three files as the window leaves them after a normal exit, set k named
// "Saved k".
void WriteValidFolder(const TempDir& dir) {
  // Loading an empty folder gives defaults; naming every set and putting in one history entry make
  // the saved files differ from the defaults, and SaveAtExit writes all three.
  RecordingPrompt prompt;
  Configuration config(dir.Path());
  config.LoadConfiguration(prompt);
  for (int n = 1; n <= 100; ++n) config.Sets().At(n).name = "Saved " + std::to_string(n);
  config.History()[0] = "AT";
  ASSERT_FALSE(config.SaveAtExit().failed());
}

void SetStoredBaudText(const TempDir& dir, const std::string& text) {
  // Offset 798 holds the baud rate text, as DistinctGlobal lays it out in the global settings
  // test.
  Bytes bytes = ReadBytes(dir.File("CnfgLVX"));
  test::Str(bytes, 798, text);
  WriteBytes(dir.File("CnfgLVX"), bytes);
}

Bytes OldMacroFile(int records) {
  Bytes file;
  for (int k = 1; k <= records; ++k) {
    // Only record 3 lacks the up-to-date flag 0x8000000, so reading converts it and its send mode
    // becomes 1, as UsableValuesAreUsedInMemory expects.
    const Bytes rec = test::OldMacroRecordBytes(k, 12345, k == 3 ? 0x1 : 0x8000000, "$0D");
    file.insert(file.end(), rec.begin(), rec.end());
  }
  return file;
}

TEST(ReadOnlySettings, NothingInTheFolderChangesAndEachUnusableFileIsNamed) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> setUp;
    std::vector<std::string> lines;
  };
  // Each case lists the exact event lines the read-only load must report, in order; an empty list
  // means every file was usable.
  const Case cases[] = {
      {"no files at all", [](const TempDir&) {},
       {"ListConfig: missing, defaults used", "OldCmdList: missing, an empty history used",
        "CnfgLVX: missing, defaults used"}},
      {"all files as the window wrote them", WriteValidFolder, {}},
      {"ListConfig cut short",
       [](const TempDir& d) {
         WriteValidFolder(d);
         fs::resize_file(d.File("ListConfig"), 1234);
       },
       {"ListConfig: wrong size 1234, defaults used"}},
      {"ListConfig with a bad marker in record 60",
       [](const TempDir& d) {
         WriteValidFolder(d);
         Bytes bytes = ReadBytes(d.File("ListConfig"));
         // Record 60 has index 59; records are 113032 bytes and the marker sits at 112732 within
         // one, so this changes one marker byte. One hundred such records give the 11303200 bytes
         // checked at the end of the file.
         bytes[59 * 113032 + 112732] = 0x38;
         WriteBytes(d.File("ListConfig"), bytes);
       },
       {"ListConfig: record 60 not valid, defaults used"}},
      {"ListConfig a FIFO",
       [](const TempDir& d) {
         WriteValidFolder(d);
         fs::remove(d.File("ListConfig"));
         // A FIFO in the file's place; the read-only load must name it without opening it.
         ASSERT_EQ(::mkfifo(d.File("ListConfig").c_str(), 0644), 0);
       },
       {"ListConfig: a FIFO, not a regular file, defaults used"}},
      {"CnfgLVX cut short",
       [](const TempDir& d) {
         WriteValidFolder(d);
         fs::resize_file(d.File("CnfgLVX"), 100);
       },
       {"CnfgLVX: wrong size 100, defaults used"}},
      {"CnfgLVX a link to a device",
       [](const TempDir& d) {
         WriteValidFolder(d);
         fs::remove(d.File("CnfgLVX"));
         // /dev/zero is a character device, so the link's target is not a regular file.
         fs::create_symlink("/dev/zero", d.File("CnfgLVX"));
       },
       {"CnfgLVX: a character device, not a regular file, defaults used"}},
      {"a garbled baud rate text",
       [](const TempDir& d) {
         WriteValidFolder(d);
         // The literal is split because a hex escape takes every following hex digit, so the two
         // zeros would otherwise be swallowed into the escape.
         SetStoredBaudText(d, "9\x01" "00");
       },
       {"CnfgLVX: the stored baud rate is not a number of 1 to 7 digits, 1200 used"}},
      {"OldCmdList cut short",
       [](const TempDir& d) {
         WriteValidFolder(d);
         fs::resize_file(d.File("OldCmdList"), 1000);
       },
       {"OldCmdList: wrong size 1000, only its complete entries used"}},
      {"OldCmdList a link to nothing",
       [](const TempDir& d) {
         WriteValidFolder(d);
         fs::remove(d.File("OldCmdList"));
         fs::create_symlink(d.File("gone"), d.File("OldCmdList"));
       },
       {"OldCmdList: a link to nothing, not a regular file, an empty history used"}},
      {"an old macro file and no sets",
       [](const TempDir& d) {
         WriteValidFolder(d);
         fs::remove(d.File("ListConfig"));
         // With no ListConfig, the 100-record old macro file is converted in memory only; the file
         // itself stays as it is.
         WriteBytes(d.File("CmdConfig"), OldMacroFile(100));
       },
       {"CmdConfig: old-format macro sets, converted for this run only",
        "ListConfig: missing, the converted old macro sets used"}},
      {"an old macro file of 99 records",
       [](const TempDir& d) {
         WriteValidFolder(d);
         // 99 records are not a complete old file, so it is not used and ListConfig is loaded as
         // usual.
         WriteBytes(d.File("CmdConfig"), OldMacroFile(99));
       },
       {"CmdConfig: 99 valid records of 100, not used"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.setUp(dir);
    const auto before = Snapshot(dir.Path());
    RecordingPrompt prompt;
    // kReadOnly: loading reports problems as events but writes, renames and keeps nothing in the
    // folder.
    Configuration config(dir.Path(), ConfigurationAccess::kReadOnly);
    const LoadReport report = config.LoadConfiguration(prompt);
    EXPECT_EQ(report.events, c.lines);
    EXPECT_TRUE(report.errors.empty());
    EXPECT_TRUE(prompt.messages.empty());  // nothing was created
    // Even with the sets marked changed, both saves are refused with kUsage under read-only
    // access.
    config.MarkSetsChanged();
    EXPECT_EQ(config.SaveSets().code, ErrorCode::kUsage);
    EXPECT_EQ(config.SaveAtExit().code, ErrorCode::kUsage);
    // The folder, with its links, FIFOs and file bytes, must match the snapshot taken before
    // loading.
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
}

TEST(ReadOnlySettings, UsableValuesAreUsedInMemory) {
  TempDir dir;
  WriteValidFolder(dir);
  fs::remove(dir.File("ListConfig"));
  WriteBytes(dir.File("CmdConfig"), OldMacroFile(100));
  SetStoredBaudText(dir, "12345678");  // the window's red field: not usable either
  RecordingPrompt prompt;
  Configuration config(dir.Path(), ConfigurationAccess::kReadOnly);
  config.LoadConfiguration(prompt);
  EXPECT_EQ(config.Sets().At(3).name, "Old 3");  // converted, in memory only
  EXPECT_EQ(config.Sets().At(3).sendMode, 1);
  EXPECT_EQ(config.History()[0], "AT");
  // An 8-digit baud text breaks the rule of 1 to 7 digits, so 1200 is used in memory; the old
  // macro file is neither removed nor moved to CmdConfigOld.
  EXPECT_EQ(config.Global().baudText, "1200");
  EXPECT_TRUE(fs::exists(dir.File("CmdConfig")));
  EXPECT_FALSE(fs::exists(dir.File("CmdConfigOld")));
}

// Under normal access, a FIFO, a link to a device and a dangling link sit in the three files'
// places; each is reported, left alone and replaced by defaults.
TEST(SettingsFileKinds, WhatIsNoRegularFileIsLeftAloneAndDefaultsAreUsed) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("ListConfig").c_str(), 0644), 0);
  fs::create_symlink("/dev/null", dir.File("CnfgLVX"));
  fs::create_symlink(dir.File("elsewhere/OldCmdList"), dir.File("OldCmdList"));
  const auto before = Snapshot(dir.Path());

  RecordingPrompt prompt;
  Configuration config(dir.Path());
  const LoadReport report = config.LoadConfiguration(prompt);
  EXPECT_EQ(report.events,
            (std::vector<std::string>{
                "Settings file ListConfig: a FIFO, not a regular file; it is left alone, "
                "defaults used",
                "Settings file OldCmdList: a link to nothing, not a regular file; it is left "
                "alone, an empty history used",
                "Settings file CnfgLVX: a character device, not a regular file; it is left "
                "alone, defaults used"}));
  EXPECT_TRUE(prompt.messages.empty());  // no file is created
  EXPECT_EQ(config.Sets().At(1).name, "Terminal 1");
  EXPECT_EQ(config.Global(), GlobalSettings{});

  config.Sets().At(1).name = "changed";
  // Saving after a set change and writing the global file both succeed but write nothing, so the
  // folder still matches the snapshot.
  ASSERT_FALSE(config.SaveAtExit().failed());
  ASSERT_FALSE(config.WriteGlobalSettingsFile().failed());
  EXPECT_EQ(Snapshot(dir.Path()), before);  // no .bad, no .tmp, nothing replaced
}

TEST(SettingsFileKinds, LinkedSettingsFilesAreSavedThroughTheirLinks) {
  TempDir dir;
  TempDir elsewhere;
  WriteValidFolder(elsewhere);
  // 0600 on the target checks that saving through the link keeps the target's permissions.
  ASSERT_EQ(::chmod(elsewhere.File("ListConfig").c_str(), 0600), 0);
  for (const char* name : {"ListConfig", "CnfgLVX", "OldCmdList"}) {
    fs::create_symlink(elsewhere.File(name), dir.File(name));
  }
  {
    RecordingPrompt prompt;
    Configuration config(dir.Path());
    const LoadReport report = config.LoadConfiguration(prompt);
    EXPECT_TRUE(report.events.empty());
    EXPECT_EQ(config.Sets().At(5).name, "Saved 5");
    config.Sets().At(5).name = "Through the link";
    config.History()[0] = "ATZ";
    config.Global().currentSet = 5;
    // SaveAtExit must write through each link into its target in elsewhere.
    ASSERT_FALSE(config.SaveAtExit().failed());
  }
  for (const char* name : {"ListConfig", "CnfgLVX", "OldCmdList"}) {
    EXPECT_EQ(fs::read_symlink(dir.File(name)), elsewhere.File(name)) << name;
  }
  EXPECT_EQ(fs::status(elsewhere.File("ListConfig")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // Three entries in each folder: the links stay links, and no .tmp or .bad file is left in either
  // folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 3);
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.Path()), fs::directory_iterator()), 3);

  RecordingPrompt prompt;
  // Loading from the target folder directly shows the values saved through the links.
  Configuration again(elsewhere.Path());
  again.LoadConfiguration(prompt);
  EXPECT_EQ(again.Sets().At(5).name, "Through the link");
  EXPECT_EQ(again.History()[0], "ATZ");
  EXPECT_EQ(again.Global().currentSet, 5);
}

// A linked file the window cannot use is kept as a copy beside the link's
// target; the link stays and the next save reaches the target.
TEST(SettingsFileKinds, AnUnusableLinkedFileIsKeptBesideItsTarget) {
  TempDir dir;
  TempDir elsewhere;
  WriteValidFolder(elsewhere);
  // 1234 bytes is a wrong size for ListConfig, so loading through the link must keep the file as
  // ListConfig.bad beside the target, in elsewhere, not in dir.
  fs::resize_file(elsewhere.File("ListConfig"), 1234);
  fs::create_symlink(elsewhere.File("ListConfig"), dir.File("ListConfig"));
  RecordingPrompt prompt;
  Configuration config(dir.Path());
  const LoadReport report = config.LoadConfiguration(prompt);
  ASSERT_EQ(report.events.size(), 1u);
  EXPECT_EQ(report.events[0], "Settings file ListConfig could not be read, defaults are used; "
                              "the file was kept as " + elsewhere.File("ListConfig.bad"));
  EXPECT_EQ(fs::file_size(elsewhere.File("ListConfig.bad")), 1234u);
  ASSERT_FALSE(config.SaveAtExit().failed());
  EXPECT_EQ(fs::read_symlink(dir.File("ListConfig")), elsewhere.File("ListConfig"));
  // The next save writes a full 11303200-byte file, 100 records of 113032 bytes, to the target,
  // while the link and the kept copy stay.
  EXPECT_EQ(fs::file_size(elsewhere.File("ListConfig")), 11303200u);
  EXPECT_EQ(fs::file_size(elsewhere.File("ListConfig.bad")), 1234u);
}

}  // namespace
}  // namespace lorvex
