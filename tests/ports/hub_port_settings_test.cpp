// The hub ports' settings records and their file "CfgPortsB_test1": golden
// bytes of a record with a distinct value in every field and of the defaults,
// copy / paste / set for all, values too long for their fields, and the file
// missing, empty, short, long and not a regular file.
#include "ports/hub_port_settings_file.h"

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

constexpr std::size_t kRec = HubPortRecord::kRecordSize;

Bytes Encode(const HubPortRecord& record) {
  Bytes bytes(kRec);
  EXPECT_FALSE(WriteHubPortRecord(record, std::span<uint8_t, kRec>(bytes.data(), kRec)).failed());
  return bytes;
}

HubPortRecord Decode(const Bytes& bytes) {
  return ReadHubPortRecord(std::span<const uint8_t, kRec>(bytes.data(), kRec));
}

// Every field away from its default, each with a value of its own.
HubPortRecord DistinctRecord() {
  HubPortRecord r(7);
  r.textFile = "/srv/log/rx.txt";
  r.binaryFile = "/srv/log/rx.bin";
  r.portName = "ttyUSB3";
  r.reserved523 = 0x23;
  r.baudRate = 57600;
  r.dataBitsIndex = 1;
  r.parityIndex = 4;
  r.stopBitsIndex = 2;
  r.handshakeIndex = 1;
  r.toMainLog = false;
  r.toSecondLog = r.toParsers = r.textFileOn = r.binaryFileOn = true;
  r.reserved549 = {0x49, 0x4A, 0x4B};
  r.portPrefix = false;
  r.timePrefix = r.countPrefix = r.dirPrefix = true;
  r.displayMode = 3;
  r.reserved557 = {0x57, 0x58, 0x59};
  r.colour = 0x00112233;
  SeparationSettings& s = r.separation;
  s.lineEnd0D = s.pauseOn = false;
  s.lineEnd0A = s.lineEnd00 = s.lineEnd0D0A = s.byteCountOn = true;
  s.pauseMs = 250;
  s.byteCount = 37;
  for (std::size_t i = 0; i < s.after.size(); ++i) {
    s.after[i].on = true;
    for (std::size_t b = 0; b < s.after[i].length; ++b)
      s.after[i].bytes[b] = static_cast<uint8_t>(0x10 * (i + 1) + b);
  }
  s.beforeByte1On = s.beforeByte2On = true;
  s.beforeByte1 = 0x7E;
  s.beforeByte2 = 0x7F;
  r.reserved569 = {0x69, 0x6A, 0x6B};
  r.reserved577 = {0x77, 0x78, 0x79};
  r.clearOnClose = false;
  r.reserved617 = {0x17, 0x18, 0x19};
  r.background = 0x00ABCDEF;
  r.alias = "PLC-7";
  r.reserved635 = 0x35;
  return r;
}

// The same record as the layout table places it, written without the codec.
Bytes DistinctRecordBytes() {
  Bytes b(kRec, 0);
  Str(b, 0, "/srv/log/rx.txt");
  Str(b, 256, "/srv/log/rx.bin");
  Str(b, 512, "ttyUSB3");
  b[523] = 0x23;
  Le32(b, 524, 57600);
  Le32(b, 528, 1);
  Le32(b, 532, 4);
  Le32(b, 536, 2);
  Le32(b, 540, 1);
  for (std::size_t at = 545; at <= 548; ++at) b[at] = 1;  // 544 "MainLog" off
  b[549] = 0x49, b[550] = 0x4A, b[551] = 0x4B;
  b[553] = b[554] = b[555] = 1;  // 552 "PORT+" off
  b[556] = 3;
  b[557] = 0x57, b[558] = 0x58, b[559] = 0x59;
  Le32(b, 560, 0x00112233);
  b[565] = b[566] = b[567] = 1;  // 564 $0D and 568 Pause off
  b[569] = 0x69, b[570] = 0x6A, b[571] = 0x6B;
  Le32(b, 572, 250);
  b[576] = 1;
  b[577] = 0x77, b[578] = 0x78, b[579] = 0x79;
  Le32(b, 580, 37);
  for (std::size_t at = 584; at <= 591; ++at) b[at] = 1;
  // A before B for 4, 3, 2 and 1 bytes; 0x10 * (rule + 1) + byte.
  const uint8_t ruleBytes[] = {0x10, 0x11, 0x12, 0x13,  // 4 A, rule 1 tried first
                               0x50, 0x51, 0x52, 0x53,  // 4 B
                               0x20, 0x21, 0x22,        // 3 A
                               0x60, 0x61, 0x62,        // 3 B
                               0x30, 0x31,              // 2 A
                               0x70, 0x71,              // 2 B
                               0x40,                    // 1 A
                               0x80};                   // 1 B
  for (std::size_t i = 0; i < sizeof ruleBytes; ++i) b[592 + i] = ruleBytes[i];
  b[612] = b[613] = 1;
  b[614] = 0x7E;
  b[615] = 0x7F;
  b[617] = 0x17, b[618] = 0x18, b[619] = 0x19;  // 616 clear-on-close off
  Le32(b, 620, 0x00ABCDEF);
  Str(b, 624, "PLC-7");
  b[635] = 0x35;
  return b;
}

// Port 7's defaults as the layout gives them: only these bytes are not zero.
Bytes DefaultRecordBytes() {
  Bytes b(kRec, 0);
  Le32(b, 524, 1200);
  Le32(b, 528, 3);
  b[544] = 1;  // "MainLog"
  b[552] = 1;  // "PORT+"
  b[564] = 1;  // $0D
  b[568] = 1;  // Pause
  Le32(b, 572, 500);
  b[616] = 1;
  Le32(b, 620, 0xFF000005);
  Str(b, 624, "Port7");
  return b;
}

TEST(HubPortRecordTest, GoldenBytes) {
  const HubPortRecord distinct = DistinctRecord();
  EXPECT_EQ(Encode(distinct), DistinctRecordBytes());
  EXPECT_EQ(Decode(DistinctRecordBytes()), distinct);

  const HubPortRecord defaults(7);
  EXPECT_EQ(Encode(defaults), DefaultRecordBytes());
  EXPECT_EQ(Decode(DefaultRecordBytes()), defaults);
  EXPECT_EQ(HubLineSettings(defaults), LineSettings{});  // 1200 8 NO 1 None
  EXPECT_EQ(HubPortRecord().alias, "Port1");
}

// Switches sharing a value in the golden records could trade places unseen:
// each one alone must land on its own byte.
TEST(HubPortRecordTest, EachSwitchOnItsOwnByte) {
  using Sep = SeparationSettings;
  struct Switch {
    std::size_t at;
    bool& (*of)(HubPortRecord&);
  };
  const Switch switches[] = {
      {544, [](HubPortRecord& r) -> bool& { return r.toMainLog; }},
      {545, [](HubPortRecord& r) -> bool& { return r.toSecondLog; }},
      {546, [](HubPortRecord& r) -> bool& { return r.toParsers; }},
      {547, [](HubPortRecord& r) -> bool& { return r.textFileOn; }},
      {548, [](HubPortRecord& r) -> bool& { return r.binaryFileOn; }},
      {552, [](HubPortRecord& r) -> bool& { return r.portPrefix; }},
      {553, [](HubPortRecord& r) -> bool& { return r.timePrefix; }},
      {554, [](HubPortRecord& r) -> bool& { return r.countPrefix; }},
      {555, [](HubPortRecord& r) -> bool& { return r.dirPrefix; }},
      {564, [](HubPortRecord& r) -> bool& { return r.separation.lineEnd0D; }},
      {565, [](HubPortRecord& r) -> bool& { return r.separation.lineEnd0A; }},
      {566, [](HubPortRecord& r) -> bool& { return r.separation.lineEnd00; }},
      {567, [](HubPortRecord& r) -> bool& { return r.separation.lineEnd0D0A; }},
      {568, [](HubPortRecord& r) -> bool& { return r.separation.pauseOn; }},
      {576, [](HubPortRecord& r) -> bool& { return r.separation.byteCountOn; }},
      {584, [](HubPortRecord& r) -> bool& { return r.separation.after[Sep::kSequence1].on; }},
      {585, [](HubPortRecord& r) -> bool& { return r.separation.after[Sep::kSequence4].on; }},
      {586, [](HubPortRecord& r) -> bool& { return r.separation.after[Sep::kSequence2].on; }},
      {587, [](HubPortRecord& r) -> bool& { return r.separation.after[Sep::kSequence5].on; }},
      {588, [](HubPortRecord& r) -> bool& { return r.separation.after[Sep::kSequence3].on; }},
      {589, [](HubPortRecord& r) -> bool& { return r.separation.after[Sep::kSequence6].on; }},
      {590, [](HubPortRecord& r) -> bool& { return r.separation.after[Sep::kSingleByte1].on; }},
      {591, [](HubPortRecord& r) -> bool& { return r.separation.after[Sep::kSingleByte2].on; }},
      {612, [](HubPortRecord& r) -> bool& { return r.separation.beforeByte1On; }},
      {613, [](HubPortRecord& r) -> bool& { return r.separation.beforeByte2On; }},
      {616, [](HubPortRecord& r) -> bool& { return r.clearOnClose; }},
  };
  const Bytes defaults = DefaultRecordBytes();
  for (const Switch& sw : switches) {
    HubPortRecord record(7);
    sw.of(record) = !sw.of(record);
    Bytes expected = defaults;
    expected[sw.at] ^= 1;
    EXPECT_EQ(Encode(record), expected) << "switch at " << sw.at;
    EXPECT_EQ(Decode(expected), record) << "switch at " << sw.at;
  }
}

// A value longer than its field is refused whole, never cut: by the setter
// (the old value stays) and by the encoder (the field is stored empty and
// named, everything else is written).
TEST(HubPortRecordTest, TooLongValuesAreRefused) {
  struct Setter {
    Error (*set)(HubPortRecord&, std::string_view);
    std::string (*get)(const HubPortRecord&);
    std::size_t capacity;
  };
  const Setter setters[] = {
      {[](HubPortRecord& r, std::string_view v) { return r.SetAlias(v); },
       [](const HubPortRecord& r) { return r.alias; }, 10},
      {[](HubPortRecord& r, std::string_view v) { return r.SetPortName(v); },
       [](const HubPortRecord& r) { return r.portName; }, 10},
      {[](HubPortRecord& r, std::string_view v) { return r.SetTextFile(v); },
       [](const HubPortRecord& r) { return r.textFile; }, 255},
      {[](HubPortRecord& r, std::string_view v) { return r.SetBinaryFile(v); },
       [](const HubPortRecord& r) { return r.binaryFile; }, 255},
  };
  for (const Setter& s : setters) {
    HubPortRecord record(2);
    const std::string fits(s.capacity, 'f');
    EXPECT_FALSE(s.set(record, fits).failed());
    const Error tooLong = s.set(record, std::string(s.capacity + 1, 'x'));
    EXPECT_EQ(tooLong.code, ErrorCode::kBadInput) << s.capacity;
    EXPECT_EQ(s.get(record), fits);
    EXPECT_EQ(s.get(Decode(Encode(record))), fits);
  }

  HubPortRecord record = DistinctRecord();
  record.alias = "PLC-7 north";  // 11 characters, past the setter
  Bytes bytes(kRec);
  const Error e = WriteHubPortRecord(record, std::span<uint8_t, kRec>(bytes.data(), kRec));
  EXPECT_EQ(e.code, ErrorCode::kBadInput);
  EXPECT_NE(e.message.find("alias"), std::string::npos);
  Bytes expected = DistinctRecordBytes();
  Str(expected, 624, "");
  for (std::size_t at = 625; at <= 629; ++at) expected[at] = 0;
  EXPECT_EQ(bytes, expected);
}

// "Copy settings" takes bytes 552..635; "Paste settings" puts them into one
// port; "Set for ALL" into every port, each keeping its alias and colours.
// The part before 552 (files, port, line, receivers) stays with every port.
TEST(HubPortRecordTest, CopyPasteAndSetForAll) {
  const HubPortRecord source = DistinctRecord();
  const HubCopyBuffer copied = CopyHubSettings(source);
  const Bytes golden = DistinctRecordBytes();
  EXPECT_TRUE(std::equal(copied.begin(), copied.end(), golden.begin() + 552, golden.end()));

  HubPortRecords before = DefaultHubPortRecords();
  for (std::size_t p = 0; p < before.size(); ++p) {
    before[p].portName = "ttyS" + std::to_string(p + 20);
    before[p].baudRate = static_cast<uint32_t>(9600 + p);
    before[p].colour = static_cast<uint32_t>(0x100 + p);
    before[p].background = static_cast<uint32_t>(0x200 + p);
  }
  struct Case {
    const char* what;
    bool forAll;
    int port;       // the port looked at (1..16)
    bool changed;   // whether its copyable part became the source's
    bool ownAlias;  // kept its alias and colours
  };
  const Case cases[] = {
      {"paste into B5", false, 5, true, false},
      {"paste leaves B6", false, 6, false, true},
      {"set for all, B1", true, 1, true, true},
      {"set for all, B16", true, 16, true, true},
  };
  for (const Case& c : cases) {
    HubPortRecords ports = before;
    if (c.forAll) {
      SetHubSettingsForAll(copied, ports);
    } else {
      PasteHubSettings(copied, ports[4]);
    }
    const HubPortRecord& was = before[static_cast<std::size_t>(c.port - 1)];
    HubPortRecord expected = was;
    if (c.changed) PasteHubSettings(CopyHubSettings(source), expected);
    if (c.ownAlias) {
      expected.alias = was.alias;
      expected.colour = was.colour;
      expected.background = was.background;
    } else {
      EXPECT_EQ(expected.alias, "PLC-7") << c.what;
    }
    const HubPortRecord& now = ports[static_cast<std::size_t>(c.port - 1)];
    EXPECT_EQ(now, expected) << c.what;
    EXPECT_EQ(now.portName, was.portName) << c.what;
    EXPECT_EQ(now.separation == source.separation, c.changed) << c.what;
  }
}

TEST(HubPortSettingsFile, MissingOrEmptyFileIsCreatedWithTheDefaults) {
  for (const bool empty : {false, true}) {
    TempDir dir;
    if (empty) WriteBytes(dir.File("CfgPortsB_test1"), {});
    HubPortSettingsStore store(dir.Path());
    const HubPortLoadReport report = store.Load();
    EXPECT_TRUE(report.created) << empty;
    EXPECT_TRUE(report.fileWritten);
    const Bytes file = ReadBytes(store.Path());
    ASSERT_EQ(file.size(), 10'176u);
    EXPECT_EQ(Bytes(file.begin() + 6 * kRec, file.begin() + 7 * kRec), DefaultRecordBytes());
    EXPECT_EQ(store.Port(16).alias, "Port16");
    EXPECT_EQ(store.Port(7), HubPortRecord(7));
  }
}

TEST(HubPortSettingsFile, SavedSettingsComeBack) {
  TempDir dir;
  {
    HubPortSettingsStore store(dir.Path());
    (void)store.Load();
    store.Port(16) = DistinctRecord();
    ASSERT_FALSE(store.Port(1).SetAlias("B-one").failed());
    ASSERT_FALSE(store.Save().failed());
  }
  const Bytes file = ReadBytes(dir.File("CfgPortsB_test1"));
  ASSERT_EQ(file.size(), kHubPortsFileSize);
  EXPECT_EQ(Bytes(file.begin() + 15 * kRec, file.end()), DistinctRecordBytes());
  HubPortSettingsStore again(dir.Path());
  const HubPortLoadReport report = again.Load();
  EXPECT_FALSE(report.fileWritten);
  EXPECT_TRUE(report.notes.empty());
  EXPECT_TRUE(report.errors.empty());
  EXPECT_EQ(again.Port(16), DistinctRecord());
  EXPECT_EQ(again.Port(1).alias, "B-one");
  EXPECT_EQ(again.Port(2), HubPortRecord(2));
}

// A short file keeps its whole records, is kept aside and rewritten whole; a
// long one is read with a note and left as it is. The command-line program
// never writes.
TEST(HubPortSettingsFile, ShortAndLongFiles) {
  HubPortRecords ports = DefaultHubPortRecords();
  ports[4] = DistinctRecord();   // B5, whole in the short file
  ports[5].alias = "cut";        // B6, cut off in the short file
  Bytes full;
  ASSERT_FALSE(EncodeCfgPortsB(ports, full).failed());
  const Bytes shortFile(full.begin(), full.begin() + 5 * kRec + 100);
  {
    TempDir dir;
    WriteBytes(dir.File("CfgPortsB_test1"), shortFile);
    HubPortSettingsStore readOnly(dir.Path());
    const HubPortLoadReport cli = readOnly.LoadReadOnly();
    EXPECT_EQ(readOnly.Port(5), DistinctRecord());
    EXPECT_EQ(readOnly.Port(6), HubPortRecord(6));
    EXPECT_EQ(cli.notes.size(), 1u);
    EXPECT_FALSE(cli.fileWritten);
    EXPECT_EQ(ReadBytes(dir.File("CfgPortsB_test1")), shortFile);

    HubPortSettingsStore store(dir.Path());
    const HubPortLoadReport report = store.Load();
    EXPECT_EQ(store.Port(5), DistinctRecord());
    EXPECT_EQ(store.Port(6), HubPortRecord(6));
    EXPECT_TRUE(report.fileWritten);
    EXPECT_EQ(ReadBytes(dir.File("CfgPortsB_test1.bad")), shortFile);
    EXPECT_EQ(FileSizeOf(store.Path()), static_cast<int64_t>(kHubPortsFileSize));
  }
  {
    TempDir dir;
    Bytes longFile = full;
    longFile.resize(full.size() + 10, 0xAA);
    WriteBytes(dir.File("CfgPortsB_test1"), longFile);
    HubPortSettingsStore store(dir.Path());
    const HubPortLoadReport report = store.Load();
    EXPECT_EQ(store.Ports(), ports);
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find("longer"), std::string::npos);
    EXPECT_FALSE(report.fileWritten);
    EXPECT_EQ(FileSizeOf(dir.File("CfgPortsB_test1.bad")), -1);
    EXPECT_EQ(ReadBytes(store.Path()), longFile);
  }
}

// Something that is not a regular file in the file's place is not read (no
// wait on a FIFO) nor replaced: the defaults are used and the failure is
// reported.
TEST(HubPortSettingsFile, NotARegularFileIsNotRead) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("CfgPortsB_test1").c_str(), 0600), 0);
  HubPortSettingsStore readOnly(dir.Path());
  const HubPortLoadReport cli = readOnly.LoadReadOnly();
  ASSERT_EQ(cli.notes.size(), 1u);
  EXPECT_NE(cli.notes[0].find("not a regular file"), std::string::npos);
  EXPECT_EQ(readOnly.Ports(), DefaultHubPortRecords());
  HubPortSettingsStore store(dir.Path());
  const HubPortLoadReport report = store.Load();
  EXPECT_FALSE(report.errors.empty());
  EXPECT_FALSE(report.fileWritten);
  EXPECT_EQ(store.Port(9), HubPortRecord(9));
}

}  // namespace
}  // namespace lorvex
