// The A ports' settings records and their file "PortsAddCfg": golden bytes of
// a set with a distinct value in every field and of the defaults, and the file
// missing, short and long.
#include "ports/add_port_settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

// Size of one set record; spans over it let the record functions take fixed-size views.
constexpr std::size_t kSet = AddPortSet::kRecordSize;

// Every field away from its default, each with a value of its own.
AddPortSet DistinctSet() {
  AddPortSet s;
  s.portPrefix = false;
  s.timePrefix = s.countPrefix = s.dirPrefix = true;
  s.toMainLog = s.toParsers = false;
  s.toOtherPort = s.clearOnClose = true;
  s.displayMode = 2;
  s.colour = 0x00112233;
  s.name = "Sensor bench";
  SeparationSettings& r = s.separation;
  r.lineEnd0A = r.lineEnd0D = r.lineEnd00 = r.lineEnd0D0A = r.pauseOn = false;
  r.byteCountOn = true;
  // Entry i of the "after" array is switched on for even i, and its bytes run from 0x40 + 4*i; for
  // example, entry 1 with length 3 gets 0x44, 0x45 and 0x46.
  for (std::size_t i = 0; i < r.after.size(); ++i) {
    r.after[i].on = i % 2 == 0;
    for (std::size_t b = 0; b < r.after[i].length; ++b)
      r.after[i].bytes[b] = static_cast<uint8_t>(0x40 + 4 * i + b);
  }
  r.beforeByte1On = true;
  r.beforeByte1 = 0x7E;
  r.beforeByte2On = false;
  r.beforeByte2 = 0x7F;
  r.pauseMs = 250;
  r.byteCount = 37;
  s.fastRead = true;
  s.event1 = {"OK", 9600, true, true, false, true, 0x000000FF};
  s.event2 = {"ERR", 19200, true, false, false, false, 0x0000FF00};
  s.toSecondLog = true;
  return s;
}

// The same set as the layout table places it, written without the codec.
Bytes DistinctSetBytes() {
  // Every byte the layout does not assign stays zero.
  Bytes b(kSet, 0);
  const uint8_t flags[] = {0, 1, 1, 1, 0, 0, 1, 1};
  for (std::size_t i = 0; i < 8; ++i) b[i] = flags[i];
  b[11] = 2;
  Le32(b, 12, 0x00112233);
  Str(b, 16, "Sensor bench");
  for (std::size_t i = 145; i <= 149; ++i) b[i] = 0;
  b[150] = 1;
  for (std::size_t i = 0; i < 8; ++i) b[151 + i] = i % 2 == 0 ? 1 : 0;
  const std::size_t lengths[] = {4, 3, 2, 1, 4, 3, 2, 1};
  // The "after" entries are packed back to back from offset 172 with their own lengths, so entry 1
  // starts at 176 and entry 4 at 182. All eight together take 20 bytes, ending just before 192.
  std::size_t at = 172;
  for (std::size_t i = 0; i < 8; ++i)
    for (std::size_t k = 0; k < lengths[i]; ++k) b[at++] = static_cast<uint8_t>(0x40 + 4 * i + k);
  b[159] = 1;
  b[160] = 0;
  Le32(b, 164, 250);
  Le32(b, 168, 37);
  b[192] = 0x7E;
  b[193] = 0x7F;
  b[194] = 1;
  Str(b, 195, "OK");
  Str(b, 324, "ERR");
  Le32(b, 4832, 9600);
  Le32(b, 4836, 19200);
  b[4992] = 1;
  b[4993] = 1;  // event 1 "Set baudrate"
  b[4994] = 1;  // event 2 "Set baudrate"
  b[4995] = 1;  // event 1 "Close port"
  b[4996] = 0;  // event 1 "Highlight in color"
  b[4997] = 0;
  b[4998] = b[4999] = 1;
  b[5000] = 1;  // event 1 "Expand window"
  b[5001] = 0;
  b[5002] = 0;  // event 2 "Close port"
  // k from 1 to 11 fills the four bytes at 4996 + 8*k, so k = 1 covers 5004 to 5007 and k = 11
  // covers 5084 to 5087, the same bytes the defaults test expects to be 1.
  for (std::size_t k = 1; k <= 11; ++k)
    for (std::size_t i = 0; i < 4; ++i) b[4996 + 8 * k + i] = 1;
  Le32(b, 5152, 0x000000FF);
  Le32(b, 5156, 0x0000FF00);
  // The four 32-bit values at 5168, 5172, 5176 and 5180 are stored little endian, so 5168 holds
  // 0x05 and 5171 holds 0xFF.
  for (std::size_t i = 0; i < 4; ++i) Le32(b, 5168 + 4 * i, 0xFF000005);
  return b;
}

TEST(AddPortSetRecord, EveryFieldAtItsOffset) {
  const AddPortSet set = DistinctSet();
  Bytes bytes(kSet);
  WriteAddPortSetRecord(set, std::span<uint8_t, kSet>(bytes.data(), kSet));
  // Both directions are checked: the writer must give exactly the hand-built bytes, and the reader
  // must rebuild an equal set from them.
  EXPECT_EQ(bytes, DistinctSetBytes());
  EXPECT_EQ(ReadAddPortSetRecord(std::span<const uint8_t, kSet>(bytes.data(), kSet)), set);
}

TEST(AddPortSetRecord, DefaultsAsTheLayoutGivesThem) {
  Bytes bytes(kSet);
  WriteAddPortSetRecord(AddPortSet{}, std::span<uint8_t, kSet>(bytes.data(), kSet));
  struct Expect {
    std::size_t at;
    uint8_t byte;
  };
  // Byte 16 holds the name's length (6) and byte 17 its first character. The pause at 164 defaults
  // to 100, and so on: each entry is compared against a single byte.
  const Expect cases[] = {
      {0, 1},    {1, 0},    {4, 1},    {5, 1},    {6, 0},   {11, 0},   {16, 6},   {17, '['},
      {145, 1},  {148, 1},  {149, 1},  {150, 0},  {164, 100}, {168, 0}, {181, 0},  {4996, 1}, {4997, 1},
      {4998, 1}, {4999, 1}, {5003, 0}, {5004, 1}, {5007, 1}, {5008, 0}, {5084, 1}, {5087, 1},
      {5088, 0}, {5168, 5}, {5171, 0xFF}, {5183, 0xFF},
  };
  for (const Expect& e : cases) EXPECT_EQ(bytes[e.at], e.byte) << "offset " << e.at;
}

TEST(AddPortRecordTest, HeaderAndSetsAtTheirOffsets) {
  AddPortRecord record;
  record.header.logBackground = 0x00ABCDEF;
  record.header.handshake = 1;
  record.header.currentSet = 42;
  record.Set(42).name = "forty-two";
  record.Set(100).colour = 0x00FF00FF;
  Bytes bytes(AddPortRecord::kRecordSize);
  // A port record is its header followed by 100 sets from offset 2288, with set n at 2288 + (n -
  // 1) * kSet.
  WriteAddPortRecord(record,
                     std::span<uint8_t, AddPortRecord::kRecordSize>(bytes.data(), bytes.size()));
  EXPECT_EQ(bytes[2244], 0xEF);
  // The header's defaults include 1200, stored little endian at 2276 and 2277.
  EXPECT_EQ(bytes[2276], 1200 & 0xFF);
  EXPECT_EQ(bytes[2277], 1200 >> 8);
  EXPECT_EQ(bytes[2280], 8);
  EXPECT_EQ(bytes[2283], 1);
  EXPECT_EQ(bytes[2284], 42);
  // The set's name starts with its length byte, 9 for "forty-two".
  EXPECT_EQ(bytes[2288 + 41 * kSet + 16], 9);  // "forty-two"
  EXPECT_EQ(bytes[2288 + 99 * kSet + 12], 0xFF);
  AddPortRecord back;
  ReadAddPortRecord(std::span<const uint8_t, AddPortRecord::kRecordSize>(bytes.data(), bytes.size()),
                    back);
  EXPECT_EQ(back, record);
  EXPECT_EQ(back.CurrentSetNumber(), 42);
  back.header.currentSet = 0;  // out of range: set 1
  // A current set of 0 is outside 1..100, so CurrentSetNumber falls back to set 1.
  EXPECT_EQ(back.CurrentSetNumber(), 1);
}

TEST(AddPortSettingsFile, MissingFileIsCreatedWithTheDefaults) {
  TempDir dir;
  AddPortSettingsStore store(dir.Path());
  const AddPortLoadReport report = store.Load();
  EXPECT_TRUE(report.created);
  EXPECT_TRUE(report.fileWritten);
  // A created file has its full size at once, so a later load finds neither a short nor a long
  // file.
  EXPECT_EQ(FileSizeOf(store.Path()), static_cast<int64_t>(kAddPortsFileSize));
  EXPECT_EQ(store.Port(1).Set(7), AddPortSet{});
}

TEST(AddPortSettingsFile, SavedSettingsComeBack) {
  TempDir dir;
  {
    AddPortSettingsStore store(dir.Path());
    (void)store.Load();
    store.Port(0).header.currentSet = 3;
    store.Port(0).Set(3) = DistinctSet();
    store.Port(1).Set(100).name = "A2 last";
    ASSERT_FALSE(store.Save().failed());
  }
  AddPortSettingsStore again(dir.Path());
  const AddPortLoadReport report = again.Load();
  // A file of the right size is only read, never rewritten, and gives no notes.
  EXPECT_FALSE(report.fileWritten);
  EXPECT_TRUE(report.notes.empty());
  EXPECT_EQ(again.Port(0).CurrentSetNumber(), 3);
  EXPECT_EQ(again.Port(0).Set(3), DistinctSet());
  EXPECT_EQ(again.Port(1).Set(100).name, "A2 last");
}

// A short file keeps its whole records, is kept aside and rewritten whole; a
// long one is read with a note and left as it is. The command-line program
// never writes.
TEST(AddPortSettingsFile, ShortAndLongFiles) {
  AddPortRecord a1;
  a1.Set(1).name = "kept";
  Bytes full(kAddPortsFileSize);
  WriteAddPortRecord(a1, std::span<uint8_t, AddPortRecord::kRecordSize>(
                             full.data(), AddPortRecord::kRecordSize));
  // The full image holds A1's record followed by zeros; the short copy keeps that record plus 100
  // bytes, so only A1's record is whole.
  const Bytes shortFile(full.begin(), full.begin() + AddPortRecord::kRecordSize + 100);
  {
    TempDir dir;
    WriteBytes(dir.File("PortsAddCfg"), shortFile);
    AddPortSettingsStore readOnly(dir.Path());
    // LoadReadOnly takes the whole record and notes the short file, but leaves the file byte for
    // byte as it was.
    const AddPortLoadReport cli = readOnly.LoadReadOnly();
    EXPECT_EQ(readOnly.Port(0).Set(1).name, "kept");
    EXPECT_EQ(cli.notes.size(), 1u);
    EXPECT_FALSE(cli.fileWritten);
    EXPECT_EQ(ReadBytes(dir.File("PortsAddCfg")), shortFile);

    AddPortSettingsStore store(dir.Path());
    const AddPortLoadReport report = store.Load();
    EXPECT_EQ(store.Port(0).Set(1).name, "kept");
    // The partial second record is not used, so A2's sets keep their defaults.
    EXPECT_EQ(store.Port(1).Set(1), AddPortSet{});
    EXPECT_TRUE(report.fileWritten);
    // Load keeps the original bytes as "PortsAddCfg.bad" before writing a full-size file in its
    // place.
    EXPECT_EQ(ReadBytes(dir.File("PortsAddCfg.bad")), shortFile);
    EXPECT_EQ(FileSizeOf(store.Path()), static_cast<int64_t>(kAddPortsFileSize));
  }
  {
    TempDir dir;
    Bytes longFile = full;
    // Ten extra bytes of 0xAA follow the full image; these records still load, with a note.
    longFile.resize(full.size() + 10, 0xAA);
    WriteBytes(dir.File("PortsAddCfg"), longFile);
    AddPortSettingsStore store(dir.Path());
    const AddPortLoadReport report = store.Load();
    EXPECT_EQ(store.Port(0).Set(1).name, "kept");
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find("longer"), std::string::npos);
    EXPECT_FALSE(report.fileWritten);
    // A size of -1 means no ".bad" file exists: a long file is neither set aside nor rewritten.
    EXPECT_EQ(FileSizeOf(dir.File("PortsAddCfg.bad")), -1);
  }
}

// Something that is not a regular file in the file's place is not read (no
// wait on a FIFO): the defaults are used and the failure is reported.
TEST(AddPortSettingsFile, NotARegularFileIsNotRead) {
  TempDir dir;
  // A FIFO sits where the file should be; opening it for reading could block, so the loaders must
  // refuse it instead.
  ASSERT_EQ(mkfifo(dir.File("PortsAddCfg").c_str(), 0600), 0);
  AddPortSettingsStore readOnly(dir.Path());
  const AddPortLoadReport cli = readOnly.LoadReadOnly();
  ASSERT_EQ(cli.notes.size(), 1u);
  EXPECT_NE(cli.notes[0].find("not a regular file"), std::string::npos);
  EXPECT_EQ(readOnly.Port(0).Set(1), AddPortSet{});
  AddPortSettingsStore store(dir.Path());
  const AddPortLoadReport report = store.Load();
  // The writing load reports an error in errors rather than as a note, and still leaves the
  // defaults in place.
  EXPECT_FALSE(report.errors.empty());
  EXPECT_EQ(store.Port(1).Set(1), AddPortSet{});
}

}  // namespace
}  // namespace lorvex
