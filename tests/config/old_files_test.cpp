// The command history file and the older macro file.
#include <gtest/gtest.h>

#include "config/command_history_file.h"
#include "config/old_macro_file.h"
#include "config_test_bytes.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::Bytes;
using test::Le32;
using test::ReadBytes;
using test::Str;
using test::TempDir;
using test::WriteBytes;

// The file holds 500 records of 256 bytes, 128000 bytes in all: missing entries are written empty,
// and the 300-character entry is cut to 255 characters in the third record at offset 512.
TEST(CommandHistoryFile, FiveHundredRecordsOf256Bytes) {
  TempDir dir;
  const std::string path = dir.File("OldCmdList");
  std::vector<std::string> entries = {"AT", "", std::string(300, 'x')};
  ASSERT_FALSE(WriteCommandHistoryFile(path, entries).failed());
  Bytes expected(128000, 0);
  Str(expected, 0, "AT");
  Str(expected, 512, std::string(255, 'x'));
  EXPECT_EQ(ReadBytes(path), expected);

  std::vector<std::string> back;
  // Reading gives 500 entries, empty ones included.
  ASSERT_FALSE(ReadCommandHistoryFile(path, back).failed());
  ASSERT_EQ(back.size(), 500u);
  EXPECT_EQ(back[0], "AT");
  EXPECT_EQ(back[1], "");
  EXPECT_EQ(back[2], std::string(255, 'x'));
  EXPECT_EQ(back[499], "");
}

TEST(CommandHistoryFile, ShortAndLongFiles) {
  TempDir dir;
  // Only whole records are read: "cut" sits in the partial third record, so entry 2 comes back
  // empty.
  Bytes bytes(256 * 2 + 100, 0);  // two whole records and a piece of a third
  Str(bytes, 0, "one");
  Str(bytes, 256, "two");
  Str(bytes, 512, "cut");
  WriteBytes(dir.File("short"), bytes);
  std::vector<std::string> back;
  ASSERT_FALSE(ReadCommandHistoryFile(dir.File("short"), back).failed());
  ASSERT_EQ(back.size(), 500u);
  EXPECT_EQ(back[1], "two");
  EXPECT_EQ(back[2], "");

  // Bytes past 128000 are ignored; entry 499 starts at 499 × 256 = 127744.
  Bytes longer(128000 + 256, 0);
  Str(longer, 128000, "beyond");
  Str(longer, 127744, "last");
  WriteBytes(dir.File("long"), longer);
  ASSERT_FALSE(ReadCommandHistoryFile(dir.File("long"), back).failed());
  ASSERT_EQ(back.size(), 500u);
  EXPECT_EQ(back[499], "last");

  // A missing file gives an I/O error value, and back still holds 500 entries.
  EXPECT_EQ(ReadCommandHistoryFile(dir.File("missing"), back).code, ErrorCode::kIo);
  EXPECT_EQ(back.size(), 500u);
}

TEST(OldMacroFile, ReadsAndBringsRecordsUpToDate) {
  TempDir dir;
  Bytes file;
  // 0x8000000 marks a record as up to date, so the other three records are brought up to date on
  // reading and updated is set; 0x1 becomes 0x8000003, and 0x2 becomes 0x8000002.
  const uint32_t flagsOf[] = {0x0, 0x1, 0x8000001, 0x2};
  for (int k = 0; k < 4; ++k) {
    const Bytes rec = test::OldMacroRecordBytes(k, 12345, flagsOf[k], k == 1 ? "" : "$0A");
    file.insert(file.end(), rec.begin(), rec.end());
  }
  WriteBytes(dir.File("CmdConfig"), file);
  OldMacroFile old;
  ASSERT_FALSE(ReadOldMacroFile(dir.File("CmdConfig"), old).failed());
  EXPECT_FALSE(old.complete);  // fewer than 100 records
  EXPECT_TRUE(old.updated);
  ASSERT_EQ(old.records.size(), 4u);
  EXPECT_EQ(old.records[0].flags, 0x8000000u);
  EXPECT_EQ(old.records[1].flags, 0x8000003u);  // HEX sending gives HEX reading
  EXPECT_EQ(old.records[2].flags, 0x8000001u);  // already up to date: kept
  EXPECT_EQ(old.records[3].flags, 0x8000002u);
  // Record 1 was stored with an empty suffix, which updating replaces with $0D; record 0 keeps its
  // $0A.
  EXPECT_EQ(old.records[1].suffix, "$0D");
  EXPECT_EQ(old.records[0].suffix, "$0A");
  EXPECT_EQ(old.records[2].name, "Old 2");
  EXPECT_EQ(old.records[2].macros[5].command, "cmd6 of 2");
  EXPECT_EQ(old.records[2].macros[47].name, "name48");
  EXPECT_EQ(old.records[2].macros[2].help[11], "help 3.12");
  EXPECT_EQ(old.records[2].commandLine, "line 2");

  TerminalSet set = DefaultTerminalSet(2);
  set.marker = 0;
  // Converting copies the name, command line, suffix, macros and marker into the set and derives
  // sendMode and readMode from the flags: 0x8000003 gives 1 and 1, and 0x8000000 gives 0 and 0.
  ConvertOldMacroRecord(old.records[1], set);
  EXPECT_EQ(set.name, "Old 1");
  EXPECT_EQ(set.commandLine, "line 1");
  EXPECT_EQ(set.suffix, "$0D");
  EXPECT_EQ(set.macros[5].command, "cmd6 of 1");
  EXPECT_EQ(set.sendMode, 1);
  EXPECT_EQ(set.readMode, 1);
  EXPECT_EQ(set.marker, 12345);
  ConvertOldMacroRecord(old.records[0], set);
  EXPECT_EQ(set.sendMode, 0);
  EXPECT_EQ(set.readMode, 0);
}

TEST(OldMacroFile, EveryFieldOfARecordFromItsOffset) {
  // One record is 102580 bytes: the name at 0, 48 commands at 152 every 252 bytes, 48 names at
  // 12248 every 52 bytes, and 12 help lines per macro at 14744 every 152 bytes (1824 per macro).
  // Then come the suffix at 102296, the command line at 102398, the marker at 102500 and the flags
  // at 102504. Each block ends where the next begins, for example 152 + 48 × 252 = 12248.
  Bytes rec(102580, 0);
  Str(rec, 0, "Rig \xC0");
  for (std::size_t m = 0; m < 48; ++m) {
    Str(rec, 152 + m * 252, "c" + std::to_string(m));
    Str(rec, 12248 + m * 52, "n" + std::to_string(m));
    for (std::size_t j = 0; j < 12; ++j)
      Str(rec, 14744 + m * 1824 + j * 152, "h" + std::to_string(m) + "." + std::to_string(j));
  }
  Str(rec, 102296, "$0A");
  Str(rec, 102398, "AT+X");
  Le32(rec, 102500, 12345);
  Le32(rec, 102504, 0x8000003);  // up to date: read as stored
  TempDir dir;
  WriteBytes(dir.File("CmdConfig"), rec);
  OldMacroFile old;
  ASSERT_FALSE(ReadOldMacroFile(dir.File("CmdConfig"), old).failed());
  ASSERT_EQ(old.records.size(), 1u);
  const OldMacroRecord& r = old.records[0];
  EXPECT_EQ(r.name, "Rig \xC0");
  for (std::size_t m = 0; m < 48; ++m) {
    EXPECT_EQ(r.macros[m].command, "c" + std::to_string(m));
    EXPECT_EQ(r.macros[m].name, "n" + std::to_string(m));
    for (std::size_t j = 0; j < 12; ++j)
      EXPECT_EQ(r.macros[m].help[j], "h" + std::to_string(m) + "." + std::to_string(j));
    EXPECT_EQ(r.macros[m].hotKey, 0);  // not part of the old record
  }
  EXPECT_EQ(r.suffix, "$0A");
  EXPECT_EQ(r.commandLine, "AT+X");
  EXPECT_EQ(r.marker, 12345);
  EXPECT_EQ(r.flags, 0x8000003u);
}

TEST(OldMacroFile, StopsAtABadMarkerOrAShortRecord) {
  TempDir dir;
  Bytes file;
  for (int k = 0; k < 3; ++k) {
    // Record 1 carries a different marker, so reading stops after record 0 without an error;
    // record 0 already has the up-to-date flag, so nothing is updated.
    const Bytes rec = test::OldMacroRecordBytes(k, k == 1 ? 54321 : 12345, 0x8000000, "$0D");
    file.insert(file.end(), rec.begin(), rec.end());
  }
  WriteBytes(dir.File("bad"), file);
  OldMacroFile old;
  ASSERT_FALSE(ReadOldMacroFile(dir.File("bad"), old).failed());
  EXPECT_EQ(old.records.size(), 1u);
  EXPECT_FALSE(old.complete);
  EXPECT_FALSE(old.updated);

  // The file now holds record 0 and 1000 bytes of record 1; the short record is dropped.
  file.resize(102580 + 1000);
  WriteBytes(dir.File("short"), file);
  ASSERT_FALSE(ReadOldMacroFile(dir.File("short"), old).failed());
  EXPECT_EQ(old.records.size(), 1u);
  EXPECT_FALSE(old.complete);
}

}  // namespace
}  // namespace lorvex
