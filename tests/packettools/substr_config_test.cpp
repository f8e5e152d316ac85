// The packet counter's record and its file "FiltrSubstrConfig": golden bytes
// of a record with a distinct value in every field and of the defaults, the
// reserved areas kept, a substring too long refused, and the file missing,
// empty, short and long, and saved only when the lists changed.
#include "packettools/substr_config_file.h"

#include <gtest/gtest.h>

#include <string>

#include "config/config_test_bytes.h"
#include "core/file_size.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::Bytes;
using test::Le32;
using test::ReadBytes;
using test::Str;
using test::TempDir;
using test::WriteBytes;

// One record is 26,432 bytes: the last area laid out in DistinctRecordBytes starts at 25,280 and
// holds 288 four-byte values, and the 528,640-byte file checked below is exactly 20 such records.
constexpr std::size_t kRec = SubstrConfigRecord::kRecordSize;

// The write goes into a fixed-extent span over a fresh kRec buffer. EXPECT_FALSE records a failed
// write without stopping the test, so the bytes are returned either way and the comparison still
// shows what was written.
Bytes Encode(const SubstrConfigRecord& record) {
  Bytes bytes(kRec);
  EXPECT_FALSE(
      WriteSubstrConfigRecord(record, std::span<uint8_t, kRec>(bytes.data(), kRec)).failed());
  return bytes;
}

// The fixed-extent span is built from bytes.data(), so the argument must hold at least kRec bytes;
// every caller here passes one whole record.
SubstrConfigRecord Decode(const Bytes& bytes) {
  return ReadSubstrConfigRecord(std::span<const uint8_t, kRec>(bytes.data(), kRec));
}

// Gives each list and row its own text with its own length: list 1, row 2 gives "b3xx", and list
// 0, row 15 gives "m16" followed by 15 "x".
std::string RowText(std::size_t list, std::size_t row) {
  return std::string(1, "mab"[list]) + std::to_string(row + 1) + std::string(row, 'x');
}

// Every field away from its default, each with a value of its own.
SubstrConfigRecord DistinctRecord() {
  SubstrConfigRecord r(9);
  for (std::size_t l = 0; l < kSubstrListCount; ++l) {
    for (std::size_t row = 0; row < kSubstrRows; ++row) {
      r.settings.lists[l].substrings[row] = RowText(l, row);
      // Every third row is on, shifted by the list: list 0 has rows 0, 3, 6 and so on, list 1 has
      // rows 2, 5, 8, so no two lists share a pattern.
      r.settings.lists[l].output[row] = (row + l) % 3 == 0;
    }
  }
  r.settings.lists[2].substrings[15] = std::string(255, 'z');  // the longest kept
  // The three flags are the opposite of the defaults checked in GoldenBytes, so a flag read from
  // or written to the wrong byte fails the comparison.
  r.settings.label = true;
  r.settings.tx = true;
  r.settings.rx = false;
  // Each reserved area gets a pattern unlike its neighbours, so a shifted, shortened or dropped
  // area changes the golden bytes; the uint8_t casts let the patterns wrap past 255.
  for (std::size_t i = 0; i < r.reserved12336.size(); ++i)
    r.reserved12336[i] = static_cast<uint8_t>(i + 1);
  for (std::size_t i = 0; i < r.reserved12384.size(); ++i)
    r.reserved12384[i] = static_cast<uint8_t>(i * 7 + 3);
  r.name = "Counter lists";
  for (std::size_t i = 0; i < r.reserved24928.size(); ++i)
    r.reserved24928[i] = static_cast<uint8_t>(255 - i);
  for (std::size_t i = 0; i < r.reserved25184.size(); ++i)
    r.reserved25184[i] = 0x01020304u * static_cast<uint32_t>(i + 1);
  r.reserved25209 = {0x11, 0x12, 0x13};
  r.reserved25214 = {0x21, 0x22};
  for (std::size_t i = 0; i < r.reserved25216.size(); ++i)
    r.reserved25216[i] = 0xA0000000u + static_cast<uint32_t>(i);
  for (std::size_t i = 0; i < r.reserved25280.size(); ++i)
    r.reserved25280[i] = 0x00B00000u + static_cast<uint32_t>(i);
  return r;
}

// The same record written byte by byte at the documented offsets.
Bytes DistinctRecordBytes() {
  const SubstrConfigRecord r = DistinctRecord();
  Bytes b(kRec, 0);
  for (std::size_t l = 0; l < kSubstrListCount; ++l) {
    for (std::size_t row = 0; row < kSubstrRows; ++row) {
      // Substrings take 256 bytes each, at 4,096 bytes per list, so list 1 row 2 starts at 4,608.
      // The three lists end at 12,288, where the 48 output flags begin, 16 per list.
      Str(b, 4096 * l + 256 * row, r.settings.lists[l].substrings[row]);
      b[12'288 + 16 * l + row] = r.settings.lists[l].output[row] ? 1 : 0;
    }
  }
  for (std::size_t i = 0; i < 48; ++i) b[12'336 + i] = static_cast<uint8_t>(i + 1);
  // This area runs up to 24,672, where the name begins; the name's 256 bytes end at 24,928.
  for (std::size_t i = 0; i < 12'288; ++i) b[12'384 + i] = static_cast<uint8_t>(i * 7 + 3);
  Str(b, 24'672, "Counter lists");
  for (std::size_t i = 0; i < 256; ++i) b[24'928 + i] = static_cast<uint8_t>(255 - i);
  for (uint32_t i = 0; i < 6; ++i) Le32(b, 25'184 + 4 * i, 0x01020304u * (i + 1));
  // Byte 25,208 is label, 25,212 is tx and 25,213 is rx, with the two reserved fields filling the
  // bytes between and after them; a default record sets only 25,213.
  b[25'208] = 1;
  b[25'209] = 0x11;
  b[25'210] = 0x12;
  b[25'211] = 0x13;
  b[25'212] = 1;
  b[25'213] = 0;
  b[25'214] = 0x21;
  b[25'215] = 0x22;
  for (uint32_t i = 0; i < 16; ++i) Le32(b, 25'216 + 4 * i, 0xA0000000u + i);
  for (uint32_t i = 0; i < 288; ++i) Le32(b, 25'280 + 4 * i, 0x00B00000u + i);
  return b;
}

// A default record is zero apart from the 48 output flags, the name "Name n" and the rx byte, so
// every default substring is empty.
Bytes DefaultRecordBytes(int number) {
  Bytes b(kRec, 0);
  for (std::size_t i = 0; i < 48; ++i) b[12'288 + i] = 1;
  Str(b, 24'672, "Name " + std::to_string(number));
  b[25'213] = 1;
  return b;
}

// Both directions are checked: the writer against the hand-built bytes, and the reader back to the
// structure. Records 1 and 20 are the first and last in the file, with names of different lengths.
TEST(SubstrConfigRecordTest, GoldenBytes) {
  EXPECT_EQ(Encode(DistinctRecord()), DistinctRecordBytes());
  EXPECT_EQ(Decode(DistinctRecordBytes()), DistinctRecord());
  for (const int n : {1, 20}) {
    EXPECT_EQ(Encode(SubstrConfigRecord(n)), DefaultRecordBytes(n)) << n;
    EXPECT_EQ(Decode(DefaultRecordBytes(n)), SubstrConfigRecord(n)) << n;
  }
  const SubstrSettings defaults = DefaultSubstrSettings();
  EXPECT_TRUE(defaults.rx);
  EXPECT_FALSE(defaults.tx);
  EXPECT_FALSE(defaults.label);
  EXPECT_TRUE(defaults.List(SubstrListId::kB).output[15]);
}

TEST(SubstrConfigRecordTest, TooLongSubstringIsRefusedNeverCut) {
  SubstrSettings s = DefaultSubstrSettings();
  // A refused value leaves the previous one in place, and row 16 is past the 16 rows each list
  // holds.
  ASSERT_FALSE(s.SetSubstring(SubstrListId::kA, 3, "ok").failed());
  const Error e = s.SetSubstring(SubstrListId::kA, 3, std::string(256, 'q'));
  EXPECT_EQ(e.code, ErrorCode::kBadInput);
  EXPECT_EQ(s.List(SubstrListId::kA).substrings[3], "ok");
  EXPECT_TRUE(s.SetSubstring(SubstrListId::kA, 16, "x").failed());

  // Set behind the setter's back, it is stored empty and named.
  SubstrConfigRecord r;
  // Setting the field directly skips SetSubstring, so the writer is the only check left.
  r.settings.lists[0].substrings[0] = std::string(256, 'q');
  Bytes bytes(kRec);
  // The writer reports kBadInput and names the substring, yet it still fills the buffer, and that
  // slot decodes as empty.
  const Error write = WriteSubstrConfigRecord(r, std::span<uint8_t, kRec>(bytes.data(), kRec));
  EXPECT_EQ(write.code, ErrorCode::kBadInput);
  EXPECT_NE(write.message.find("substring"), std::string::npos);
  EXPECT_EQ(Decode(bytes).settings.lists[0].substrings[0], "");
}

TEST(SubstrConfigFileTest, MissingOrEmptyFileIsCreatedWithTheDefaults) {
  for (const bool empty : {false, true}) {
    TempDir dir;
    if (empty) WriteBytes(dir.File("FiltrSubstrConfig"), {});
    SubstrConfigStore store(dir.Path());
    // A missing file and a zero-length file are both treated as new: a full file of default
    // records is written.
    const SettingsFileLoadReport report = store.Load();
    EXPECT_TRUE(report.created) << empty;
    EXPECT_TRUE(report.fileWritten);
    const Bytes file = ReadBytes(store.Path());
    ASSERT_EQ(file.size(), 528'640u);
    EXPECT_EQ(Bytes(file.begin() + 19 * kRec, file.end()), DefaultRecordBytes(20));
    EXPECT_EQ(store.Settings(), DefaultSubstrSettings());
  }
}

// Record 0 is written from the live lists only when they differ; the other
// records go back as they were read, reserved bytes included.
TEST(SubstrConfigFileTest, SaveWritesOnlyChangedListsAndKeepsTheOtherRecords) {
  TempDir dir;
  SubstrConfigRecords records = DefaultSubstrConfigRecords();
  // Record 7 carries distinct content, so the save can be seen to pass it through unchanged,
  // reserved areas included.
  records[7] = DistinctRecord();
  Bytes file;
  ASSERT_FALSE(EncodeSubstrConfig(records, file).failed());
  WriteBytes(dir.File("FiltrSubstrConfig"), file);

  SubstrConfigStore store(dir.Path());
  const SettingsFileLoadReport report = store.Load();
  EXPECT_FALSE(report.fileWritten);
  EXPECT_TRUE(report.notes.empty());
  // written starts as true, so its false value afterwards shows that Save cleared it for unchanged
  // lists.
  bool written = true;
  ASSERT_FALSE(store.Save(store.Settings(), &written).failed());
  EXPECT_FALSE(written);

  SubstrSettings live = store.Settings();
  ASSERT_FALSE(live.SetSubstring(SubstrListId::kB, 2, "OK").failed());
  live.label = true;
  ASSERT_FALSE(store.Save(live, &written).failed());
  EXPECT_TRUE(written);
  const Bytes saved = ReadBytes(dir.File("FiltrSubstrConfig"));
  ASSERT_EQ(saved.size(), file.size());
  EXPECT_EQ(Bytes(saved.begin() + 7 * kRec, saved.begin() + 8 * kRec), DistinctRecordBytes());
  // List B's row 2 starts at 8,192 + 2 × 256, so list B is the third 4,096-byte block. Its first
  // byte holds 2, the length of "OK".
  EXPECT_EQ(saved[8192 + 2 * 256], 2);
  EXPECT_EQ(saved[25'208], 1);

  // A fresh store reading the saved file sees exactly the live settings.
  SubstrConfigStore again(dir.Path());
  (void)again.Load();
  EXPECT_EQ(again.Settings(), live);

  // Gone by the time of the save: made anew with the defaults.
  ASSERT_EQ(std::remove(dir.File("FiltrSubstrConfig").c_str()), 0);
  live.rx = false;
  ASSERT_FALSE(again.Save(live, &written).failed());
  EXPECT_TRUE(written);
  const Bytes made = ReadBytes(dir.File("FiltrSubstrConfig"));
  ASSERT_EQ(made.size(), 528'640u);
  // The recreated first record holds the defaults for record 1, not the live lists passed to Save.
  EXPECT_EQ(Bytes(made.begin(), made.begin() + kRec), DefaultRecordBytes(1));
}

// A short file keeps its whole records, is kept aside and rewritten whole; a
// long one is read with a note and left as it is; the read-only load never
// writes.
TEST(SubstrConfigFileTest, ShortAndLongFiles) {
  SubstrConfigRecords records = DefaultSubstrConfigRecords();
  records[0] = DistinctRecord();
  records[1].name = "cut off";
  Bytes full;
  ASSERT_FALSE(EncodeSubstrConfig(records, full).failed());
  // One whole record plus the first 100 bytes of record 1.
  const Bytes shortFile(full.begin(), full.begin() + kRec + 100);
  {
    TempDir dir;
    WriteBytes(dir.File("FiltrSubstrConfig"), shortFile);
    SubstrConfigStore readOnly(dir.Path());
    // The read-only load keeps the whole record and gives record 1 its defaults, so the "cut off"
    // name is lost. It adds one note and leaves the file's bytes alone.
    const SettingsFileLoadReport cli = readOnly.LoadReadOnly();
    EXPECT_EQ(readOnly.Records()[0], DistinctRecord());
    EXPECT_EQ(readOnly.Records()[1], SubstrConfigRecord(2));
    EXPECT_EQ(cli.notes.size(), 1u);
    EXPECT_FALSE(cli.fileWritten);
    EXPECT_EQ(ReadBytes(dir.File("FiltrSubstrConfig")), shortFile);

    SubstrConfigStore store(dir.Path());
    const SettingsFileLoadReport report = store.Load();
    EXPECT_EQ(store.Settings(), DistinctRecord().settings);
    EXPECT_EQ(store.Records()[1], SubstrConfigRecord(2));
    EXPECT_TRUE(report.fileWritten);
    // The normal load copies the short file aside as "FiltrSubstrConfig.bad" before rewriting it
    // at full size.
    EXPECT_EQ(ReadBytes(dir.File("FiltrSubstrConfig.bad")), shortFile);
    EXPECT_EQ(FileSizeOf(store.Path()), static_cast<int64_t>(kSubstrConfigFileSize));
  }
  {
    TempDir dir;
    Bytes longFile = full;
    // Ten extra 0xAA bytes follow the 20 records.
    longFile.resize(full.size() + 10, 0xAA);
    WriteBytes(dir.File("FiltrSubstrConfig"), longFile);
    SubstrConfigStore store(dir.Path());
    const SettingsFileLoadReport report = store.Load();
    EXPECT_EQ(store.Records(), records);
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find("longer"), std::string::npos);
    EXPECT_FALSE(report.fileWritten);
    // FileSizeOf gives -1 here because no ".bad" copy is made for a long file.
    EXPECT_EQ(FileSizeOf(dir.File("FiltrSubstrConfig.bad")), -1);
    EXPECT_EQ(ReadBytes(store.Path()), longFile);
  }
}

}  // namespace
}  // namespace lorvex
