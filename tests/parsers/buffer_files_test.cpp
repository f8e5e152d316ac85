// The HEX parser's buffer files and tools: the ".lvx" records with the list
// settings in their chunks, the text table, loading (whole, truncated,
// oversized and foreign files), "Сheck buffers", "Recalc", the statistics and
// the time window's edits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/config_test_bytes.h"
#include "parsers/buffer_file_load.h"
#include "parsers/buffer_settings_chunks.h"
#include "parsers/buffer_statistics.h"
#include "parsers/buffer_tools.h"
#include "parsers/plot_buffer_file.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

constexpr TimeStamp kT0 = 46'000.5;  // 2025-12-09 12:00:00.000
// One millisecond in TimeStamp units, which count days: 86,400,000 ms make one day, so packet k of
// Feed is stamped kT0 + k × kMs.
constexpr double kMs = 1.0 / 86'400'000.0;

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// A parameter whose every field that the chunks carry has its own value.
HexParamSettings DistinctParam(int j) {
  // Each field the chunks carry depends on j where it can, so two parameters never encode alike
  // and a chunk written for the wrong parameter shows in a comparison.
  HexParamSettings p;
  for (std::size_t k = 0; k < 16; ++k) {
    // For j = 1 the used flags are k = 2, 5, 8, 11 and 14, the pattern in parts 0 and 1 of the
    // golden test.
    p.maskUsed[k] = (k + static_cast<std::size_t>(j)) % 3 == 0;
    p.mask[k] = static_cast<uint8_t>(0xA0 + k + static_cast<std::size_t>(j));
  }
  p.enabled = j % 2 == 0;
  p.type = static_cast<uint8_t>(j % 8);
  p.fixedLength = true;
  // For j = 1 the length is 0x01020305, stored low byte first as 05 03 02 01 in part 4.
  p.length = 0x01020304 + j;
  p.name = "Param-" + std::to_string(j);
  p.positions = {0x11 + j, 0x22, 0x33, 0x44};
  p.rowColour = 0x00123456u + static_cast<uint32_t>(j);
  p.zoneFlags = 0x0F0F + j;
  // Zone z gets an upper bound of 100z + 7 and a lower bound of −(100z + 9), so zone 0 spans 7 and
  // −9.
  for (std::size_t z = 0; z < 4; ++z) p.zones[z] = {int32_t(100 * z + 7), -int32_t(100 * z + 9)};
  p.sourcePort = static_cast<uint8_t>(j);
  p.multigraphFlags = 0x5A;
  p.sourceWordHigh = 0x1357;
  p.multigraph = {0x01010101, 0x02020202, 0x03030303, 0x04040404, 0x05050505};
  p.multiplier = 1000 + j;
  p.barCentre = -42 - j;
  return p;
}

class BufferFiles : public ::testing::Test {
 protected:
  // The store is loaded before the parser is built on it, and the parser shares the fixture's
  // manual clock.
  BufferFiles() : store_(dir_.Path(), 0xC0C0C0) {
    (void)store_.Load();  // a fresh folder: defaults
    engine_ = std::make_unique<HexParser>(clock_, store_);
  }

  // The current list: "Level meter", parameter 0 a uint16 at bytes 0 (low)
  // and 1, parameter 1 a uint8 at byte 2, the others with distinct settings.
  void UseLevelList(std::string name = "Level meter") {
    // The list is edited as a copy and put back whole; ShowCurrentList then makes the parser's
    // rows follow the new list.
    HexListSettings list = store_.List(store_.CurrentList());
    list.name = std::move(name);
    for (int j = 2; j < 16; ++j) list.params[static_cast<std::size_t>(j)] = DistinctParam(j);
    // Parameters 2 to 15 keep their distinct settings for the file to carry, but they are
    // disabled, so packets fill only buffers 0 and 1.
    for (int j = 2; j < 16; ++j) list.params[static_cast<std::size_t>(j)].enabled = false;
    HexParamSettings& level = list.params[0];
    level = DistinctParam(0);
    level.maskUsed = {};
    level.type = static_cast<uint8_t>(HexValueType::kUint16);
    level.fixedLength = false;
    level.sourcePort = 0;
    level.positions = {0, 1, 0, 0};
    level.name = "Level";
    HexParamSettings& flow = list.params[1];
    flow = DistinctParam(1);
    flow.maskUsed = {};
    flow.enabled = true;
    flow.type = static_cast<uint8_t>(HexValueType::kUint8);
    flow.fixedLength = false;
    flow.sourcePort = 0;
    flow.positions = {2, 0, 0, 0};
    flow.name = "Flow";
    store_.ReplaceCurrentList(list);
    engine_->ShowCurrentList();
  }

  // n packets one millisecond apart: Level = 1000 + k, Flow = k % 200.
  void Feed(int n) {
    for (int k = 0; k < n; ++k) {
      const int level = 1000 + k;
      char hex[16];
      // For k = 0 the text is "E8 03 00 ": 1000 is 0x03E8, written low byte first. Level stays at
      // or below 1,599 for 600 packets, well within 16 bits.
      std::snprintf(hex, sizeof hex, "%02X %02X %02X ", level & 0xFF, level >> 8, k % 200);
      engine_->ParseHexPacket(kMainPort, hex, kT0 + k * kMs, true);
    }
  }

  PlotBufferSet Buffers() const {
    // Pointers to the parser's own buffers, so saving and the record writer read the live data.
    PlotBufferSet set{};
    for (std::size_t j = 0; j < set.size(); ++j) set[j] = &engine_->Buffer(static_cast<int>(j));
    return set;
  }
  const HexListSettings& Current() const { return store_.List(store_.CurrentList()); }

  Error Save(const std::string& path, uint32_t& records) {
    // The save is refused before any file is opened unless the fullest buffer has more than 500
    // points, as the 500 and 501 cases below show.
    if (Error e = CheckEnoughPoints(LargestWriteIndex(Buffers())); e.failed()) return e;
    return SaveBufferFile(path, Buffers(), Current(), records);
  }
  Error Load(const std::string& path, BufferLoadResult& result) {
    // The loader takes the parser, the store and the window, so a successful load replaces the
    // buffers, the current list's settings and the window together.
    return LoadBufferFile(path, *engine_, store_, window_, result);
  }

  TempDir dir_;
  ManualClock clock_;
  HexParserSettingsStore store_;
  std::unique_ptr<HexParser> engine_;
  BufferTimeWindow window_;
};

// --- The ".lvx" file -------------------------------------------------------------

TEST_F(BufferFiles, SixHundredPointsComeBackWithTheListNameAndSettings) {
  UseLevelList();
  Feed(600);
  const HexListSettings saved = Current();
  const std::string path = dir_.File("levels.lvx");
  uint32_t records = 0;
  ASSERT_FALSE(Save(path, records).failed());
  // One record per point plus a trailing empty record: 600 points give 601 records, each
  // kBufferRecordSize bytes.
  EXPECT_EQ(records, 601u);
  EXPECT_EQ(std::filesystem::file_size(path), 601u * kBufferRecordSize);

  // Another list's settings and other data in the way.
  engine_->ClearAllBuffers();
  // A different list and three new packets are put in place, so the load must overwrite both.
  store_.ReplaceCurrentList(DefaultHexList(1));
  Feed(3);
  BufferLoadResult result;
  ASSERT_FALSE(Load(path, result).failed());
  EXPECT_EQ(result.records, 601u);
  // Two buffers with data times 600 points gives 1,200 entries.
  EXPECT_EQ(result.entries, 1200u);
  EXPECT_EQ(result.ignoredBytes, 0u);

  const HexListSettings& loaded = Current();
  EXPECT_EQ(loaded.name, "Level meter");
  for (std::size_t j = 0; j < 16; ++j) {
    HexParamSettings expected = saved.params[j];
    // The bounds come from the data: the empty last record counts as 0.
    expected.graphUpper = j == 0 ? 1599 : (j == 1 ? 199 : 0);
    expected.graphLower = 0;
    EXPECT_EQ(loaded.params[j], expected) << "parameter " << j;
  }
  for (int k = 0; k < 600; ++k) {
    const PlotPoint& p = engine_->Buffer(0)[static_cast<std::size_t>(k)];
    ASSERT_EQ(p.value, 1000 + k);
    ASSERT_EQ(p.time, kT0 + k * kMs);
    ASSERT_EQ(engine_->Buffer(1)[static_cast<std::size_t>(k)].value, k % 200);
  }
  // The write index is 600, so the trailing record is not counted as a point.
  EXPECT_EQ(engine_->Buffer(0).WriteIndex(), 600u);
  EXPECT_EQ(engine_->Count(1, 0), 600);
  EXPECT_EQ(engine_->Minimum(1, 0), 1000);
  EXPECT_EQ(engine_->Maximum(1, 0), 1599);
  EXPECT_EQ(engine_->PlotMaximum(1), 199);
  EXPECT_EQ(engine_->FillText(0), "0.11%");
  // The window encloses every loaded point.
  EXPECT_LT(window_.Start(), kT0);
  EXPECT_GT(window_.Stop(), kT0 + 599 * kMs);
  EXPECT_EQ(window_.TextsOf(WindowEnd::kStart),
            (BufferTimeWindow::Texts{"2025", "12", "9", "11", "59", "59"}));
  EXPECT_EQ(window_.TextsOf(WindowEnd::kStop),
            (BufferTimeWindow::Texts{"2025", "12", "9", "12", "0", "1"}));
  // The message is built from the path alone.
  EXPECT_EQ(BufferLoadedText("/tmp/levels.lvx"), "Data loaded from /tmp/levels.lvx file");
  EXPECT_TRUE(BufferLoadNotes(path, result).empty());
}

TEST_F(BufferFiles, FiveHundredPointsAreRefusedAndFiveHundredAndOneGiveFiveHundredTwoRecords) {
  UseLevelList();
  struct Case {
    int points;
    std::string message;  // empty: saved
    uint32_t records;
  };
  const Case cases[] = {
      {0, "Must accumulate more than >500 points! ( Cur: 0 )", 0},
      {500, "Must accumulate more than >500 points! ( Cur: 500 )", 0},
      {501, "", 502},
  };
  for (const Case& c : cases) {
    engine_->ClearAllBuffers();
    // The buffers are cleared each time, so the point count is exactly c.points.
    Feed(c.points);
    const std::string path = dir_.File("n" + std::to_string(c.points) + ".lvx");
    uint32_t records = 0;
    const Error e = Save(path, records);
    EXPECT_EQ(e.message, c.message) << c.points;
    EXPECT_EQ(records, c.records) << c.points;
    // A refused save leaves no file behind.
    EXPECT_EQ(std::filesystem::exists(path), c.message.empty()) << c.points;
    if (c.message.empty()) {
      EXPECT_EQ(std::filesystem::file_size(path), 502u * kBufferRecordSize);
    }
  }
  // ".lvx" is added only when the name does not already contain it anywhere.
  EXPECT_EQ(BufferFileName("/d/levels"), "/d/levels.lvx");
  EXPECT_EQ(BufferFileName("/d/levels.lvx"), "/d/levels.lvx");
  EXPECT_EQ(BufferFileName("/d/x.lvx.old"), "/d/x.lvx.old");  // contains ".lvx": kept
}

TEST(BufferSettingsChunks, NamesOfEveryLengthComeBackAndFullNamesHaveNoZeroByte) {
  // The lengths sit around a chunk's 8 bytes and the name area's 64. A 64-character name fills all
  // eight name chunks and is the only case with no zero byte.
  for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 63u, 64u}) {
    HexListSettings list = DefaultHexList(1);
    list.name = Repeat('L', length);
    list.params[3].name = Repeat('p', length);
    const std::vector<SettingsChunk> chunks = EncodeSettingsChunks(list);
    ASSERT_EQ(chunks.size(), kSettingsChunks);
    bool zeroInName = false;
    for (std::size_t i = 0; i < kListNameChunks; ++i)
      for (uint8_t b : chunks[i]) zeroInName |= b == 0;
    EXPECT_EQ(zeroInName, length < 64) << length;

    // Decoding goes into an existing list, so "old" must be replaced and parameter 4's name must
    // come back as encoded.
    HexListSettings back = DefaultHexList(2);
    back.params[3].name = "old";
    SettingsChunkDecoder decoder(back);
    for (std::size_t i = 0; i < chunks.size(); ++i) decoder.Take(i, chunks[i]);
    EXPECT_EQ(back.name, list.name) << length;
    EXPECT_EQ(back.params[3].name, list.params[3].name) << length;
    EXPECT_EQ(back.params[4].name, list.params[4].name) << length;
  }
  // After a 0 byte the rest of the name is ignored, whatever follows.
  HexListSettings back = DefaultHexList(1);
  SettingsChunkDecoder decoder(back);
  // The zero in the first chunk ends the name, so the second chunk is ignored entirely.
  const SettingsChunk first = {'A', 'B', 0, 'x', 'x', 'x', 'x', 'x'};
  const SettingsChunk second = {'y', 'y', 'y', 'y', 'y', 'y', 'y', 'y'};
  decoder.Take(0, first);
  decoder.Take(1, second);
  EXPECT_EQ(back.name, "AB");
}

// Every part of a parameter at its place, byte by byte.
TEST(BufferSettingsChunks, GoldenBytesOfEveryPartOfAParameter) {
  HexListSettings list = DefaultHexList(1);
  list.params[1] = DistinctParam(1);
  HexParamSettings& p = list.params[1];
  p.graphUpper = 0x0102030405060708;
  p.graphLower = -2;
  // Chunks 0 to 7 hold the list name and each parameter has 27 chunks (parts 0 to 26), so
  // parameter 1 part p is chunk base + p. The first chunk past the settings is 8 + 16 × 27 = 440.
  const std::size_t base = kListNameChunks + kChunksPerParam;  // parameter 1
  const struct {
    std::size_t part;
    SettingsChunk bytes;
  } cases[] = {
      {0, {0, 0, 1, 0, 0, 1, 0, 0}},  // (k + 1) % 3 == 0
      {1, {1, 0, 0, 1, 0, 0, 1, 0}},
      {2, {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8}},
      {3, {0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0}},
      {4, {0, 1, 1, 0x05, 0x03, 0x02, 0x01, 0x4D}},  // enabled, type, fixed, length, signature
      {5, {'P', 'a', 'r', 'a', 'm', '-', '1', 0}},
      {6, {0, 0, 0, 0, 0, 0, 0, 0}},
      {13, {0x12, 0, 0, 0, 0x22, 0, 0, 0}},
      {14, {0x33, 0, 0, 0, 0x44, 0, 0, 0}},
      {15, {0x57, 0x34, 0x12, 0, 0, 0, 0, 0}},
      {16, {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
      {17, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {18, {0x10, 0x0F, 0, 0, 7, 0, 0, 0}},              // zone flags, zone 0 upper
      {19, {0xF7, 0xFF, 0xFF, 0xFF, 107, 0, 0, 0}},      // zone 0 lower, zone 1 upper
      {22, {0xCB, 0xFE, 0xFF, 0xFF, 1, 0x5A, 0x57, 0x13}},  // zone 3 lower, source word
      {23, {1, 1, 1, 1, 2, 2, 2, 2}},
      {25, {5, 5, 5, 5, 0xE9, 0x03, 0, 0}},             // multigraph 4, multiplier 1001
      {26, {0xD5, 0xFF, 0xFF, 0xFF, 0x0B, 0x16, 0x21, 0x2C}},  // bar centre -43, signature
  };
  for (const auto& c : cases)
    EXPECT_EQ(EncodeSettingsChunk(list, base + c.part), c.bytes) << "part " << c.part;
  // Chunk 440 is past the settings and encodes as all zeros.
  EXPECT_EQ(EncodeSettingsChunk(list, 440), SettingsChunk{});

  // A whole record: 16 entries and the chunk, little-endian at their offsets.
  std::vector<std::unique_ptr<PlotBuffer>> owned;
  PlotBufferSet set{};
  for (std::size_t j = 0; j < 16; ++j) {
    owned.push_back(std::make_unique<PlotBuffer>());
    // Position 0 is filled first, so the second Append lands at position 1, the position the
    // record is written from.
    owned.back()->Append(1.0, 0);  // position 0
    owned.back()->Append(std::ldexp(1.0, static_cast<int>(j)), -static_cast<int64_t>(j) - 1);
    set[j] = owned.back().get();
  }
  BufferRecord rec{};
  // Record 1 takes each buffer's position 1, together with the chunk for parameter 1 part 4.
  WriteBufferRecord(set, 1, EncodeSettingsChunk(list, base + 4), rec);
  // Each 16-byte entry is an 8-byte little-endian double time followed by an 8-byte value; 1.0 is
  // 0x3FF0000000000000 and −1 is all ones.
  const std::vector<uint8_t> entry0 = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F,  // 1.0
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // Buffer 15 sits at byte 240 = 15 × 16, with time 2^15 and value −16 (0xFFFFFFFFFFFFFFF0); the
  // 8-byte chunk follows at byte 256.
  const std::vector<uint8_t> entry15 = {0, 0, 0, 0, 0, 0, 0xE0, 0x40,  // 32768.0
                                        0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::vector<uint8_t>(rec.begin(), rec.begin() + 16), entry0);
  EXPECT_EQ(std::vector<uint8_t>(rec.begin() + 240, rec.begin() + 256), entry15);
  EXPECT_EQ(std::vector<uint8_t>(rec.begin() + 256, rec.end()),
            std::vector<uint8_t>({0, 1, 1, 0x05, 0x03, 0x02, 0x01, 0x4D}));
  for (std::size_t j = 0; j < 16; ++j) {
    const PlotPoint back = ReadRecordPoint(rec, j);
    EXPECT_EQ(back.time, std::ldexp(1.0, static_cast<int>(j)));
    EXPECT_EQ(back.value, -static_cast<int64_t>(j) - 1);
  }
}

// Decoding: flags are on only for the byte 1, the bounds and signatures are
// not read, the next parameter's name is emptied by the last part.
TEST(BufferSettingsChunks, DecodingTakesFlagsAsOneOnlyAndSkipsBounds) {
  HexListSettings list = DefaultHexList(1);
  list.params[0].graphUpper = 77;
  list.params[0].graphLower = -77;
  list.params[1].name = "stays?";
  SettingsChunkDecoder decoder(list);
  // Chunk 8 is parameter 0 part 0: bytes equal to 1 set the mask flags, while 2 and 0xFF leave
  // them off.
  decoder.Take(8, SettingsChunk{1, 2, 0, 1, 0xFF, 0, 0, 1});
  // In part 4, the type is 7, the fixed flag value 2 reads as off, and the length 9 comes from
  // bytes 3 to 6.
  decoder.Take(12, SettingsChunk{1, 7, 2, 9, 0, 0, 0, 0});  // enabled, type 7, fixed 2 = off
  decoder.Take(24, SettingsChunk{1, 2, 3, 4, 5, 6, 7, 8});  // parts 16 and 17: ignored
  decoder.Take(25, SettingsChunk{1, 2, 3, 4, 5, 6, 7, 8});
  // Part 26's first four bytes give bar centre 16, and decoding this part also empties parameter
  // 1's name.
  decoder.Take(34, SettingsChunk{0x10, 0, 0, 0, 0, 0, 0, 0});  // part 26
  const HexParamSettings& p = list.params[0];
  EXPECT_TRUE(p.maskUsed[0]);
  EXPECT_FALSE(p.maskUsed[1]);
  EXPECT_FALSE(p.maskUsed[4]);
  EXPECT_TRUE(p.maskUsed[7]);
  EXPECT_TRUE(p.enabled);
  EXPECT_EQ(p.type, 7);
  EXPECT_FALSE(p.fixedLength);
  EXPECT_EQ(p.length, 9);
  EXPECT_EQ(p.graphUpper, 77);
  EXPECT_EQ(p.graphLower, -77);
  EXPECT_EQ(p.barCentre, 16);
  EXPECT_EQ(list.params[1].name, "");
}

// Files "Save buffer" did not write: the complete records load, the rest is
// reported; nothing is read past the end or past the buffers.
// A file "Save buffer" did not write is refused with its reason and changes
// nothing: cut inside a record or before the settings end, longer than a
// buffer, random bytes, one signature byte changed, empty; a FIFO or a missing
// file cannot be read.
TEST_F(BufferFiles, FilesNotWrittenBySaveBufferAreRefusedAndChangeNothing) {
  UseLevelList();
  Feed(600);
  const std::string whole = dir_.File("whole.lvx");
  uint32_t records = 0;
  ASSERT_FALSE(Save(whole, records).failed());
  const std::vector<uint8_t> saved = ReadBytes(whole);
  // Two more packets move the write index to 602, a value no load of this file produces, so any
  // partial load would show.
  Feed(2);  // the state a refused load must leave: write index 602
  const std::string name = Current().name;

  auto variant = [&](const std::string& file, std::vector<uint8_t> bytes) {
    WriteBytes(dir_.File(file), bytes);
    return dir_.File(file);
  };
  // 600 whole records plus 100 stray bytes.
  std::vector<uint8_t> cutInRecord(saved.begin(), saved.begin() + 600 * kBufferRecordSize + 100);
  // 300 records are fewer than the 440 the settings need.
  std::vector<uint8_t> cutInSettings(saved.begin(), saved.begin() + 300 * kBufferRecordSize);
  std::vector<uint8_t> tooLong = saved;
  // One record more than a PlotBuffer holds points.
  tooLong.resize((PlotBuffer::kPoints + 1) * kBufferRecordSize, 0);
  std::vector<uint8_t> noise(saved.size());
  // A whole number of records of patterned bytes, so only the marks can reject it.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 37 + 11);
  std::vector<uint8_t> badMark = saved;
  // Chunk 8 + 5 × 27 + 26 is parameter 5's last part, which the message counts from 1 as parameter
  // 6; byte 256 + 7 is that chunk's last byte.
  badMark[(kListNameChunks + 5 * kChunksPerParam + 26) * kBufferRecordSize + 256 + 7] = 0x2D;
  struct Case {
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {variant("cut.lvx", cutInRecord), "not a whole number of records"},
      {variant("short.lvx", cutInSettings), "shorter than a saved buffer"},
      {variant("long.lvx", tooLong), "more records than a buffer"},
      {variant("noise.lvx", noise), "do not carry the file's marks"},
      {variant("mark.lvx", badMark), "parameter 6 do not carry the file's marks"},
      {variant("empty.lvx", {}), "shorter than a saved buffer"},
  };
  for (const Case& c : cases) {
    BufferLoadResult result;
    const Error e = Load(c.path, result);
    EXPECT_EQ(e.code, ErrorCode::kBadInput) << c.path;
    EXPECT_NE(e.message.find("is not a plotter data file: "), std::string::npos) << e.message;
    EXPECT_NE(e.message.find(c.why), std::string::npos) << e.message;
    // An unchanged write index and list name show that a refused file altered nothing.
    EXPECT_EQ(engine_->Buffer(0).WriteIndex(), 602u) << c.path;
    EXPECT_EQ(Current().name, name) << c.path;
  }
  const std::string fifo = dir_.File("fifo.lvx");
  // A FIFO and a missing path both fail as I/O errors that name the path, not as bad data.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, dir_.File("missing.lvx")}) {
    BufferLoadResult result;
    const Error e = Load(path, result);
    EXPECT_EQ(e.code, ErrorCode::kIo) << path;
    EXPECT_NE(e.message.find(path), std::string::npos) << e.message;
    EXPECT_EQ(engine_->Buffer(0).WriteIndex(), 602u) << path;
  }
  // The file as saved still loads.
  BufferLoadResult result;
  ASSERT_FALSE(Load(whole, result).failed());
  // Loading replaces the buffers, so the write index goes back to the file's 600.
  EXPECT_EQ(engine_->Buffer(0).WriteIndex(), 600u);
}

// --- The text table --------------------------------------------------------------

TEST_F(BufferFiles, TextTableHasItsHeaderAndOneLinePerPosition) {
  UseLevelList();
  Feed(3);
  BufferTextOptions options;
  options.selected[0] = true;
  options.selected[1] = true;
  options.selected[2] = true;  // disabled: not in the table
  EXPECT_EQ(BufferTextHeader(options, Current()),
            "\xB9 Date_time  \" Level \"   \" Flow \"  ");
  EXPECT_EQ(CheckTimeSynchronised(false).message, "The parameters are not synchronized in time!");
  EXPECT_FALSE(CheckTimeSynchronised(true).failed());

  const std::string path = dir_.File("table.txt");
  uint32_t lines = 0;
  ASSERT_FALSE(SaveBufferText(path, Buffers(), options, Current(), lines).failed());
  EXPECT_EQ(lines, 3u);
  EXPECT_EQ(SavedRecordsText(lines), "Saved 3 records");
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each line holds the position, the date, and the time with milliseconds after a colon, then the
  // selected enabled values. Every field is followed by a space, and lines end in CR LF.
  EXPECT_EQ(text,
            "\xB9 Date_time  \" Level \"   \" Flow \"  \r\n"
            "0 2025/12/09 12:00:00:000 1000 0 \r\n"
            "1 2025/12/09 12:00:00:001 1001 1 \r\n"
            "2 2025/12/09 12:00:00:002 1002 2 \r\n");

  // Without numbering, date and parameters every line says so.
  BufferTextOptions none;
  none.numbering = false;
  none.date = false;
  // With nothing selected the header is empty, and every line is a placeholder.
  EXPECT_EQ(BufferTextHeader(none, Current()), "");
  EXPECT_EQ(BufferTextLine(Buffers(), none, Current(), 0), "- Not selected data -");
  // A position no buffer holds has no date.
  BufferTextOptions numbered;
  numbered.selected[1] = true;
  // Position 7 lies past the three fed points, so only the number and Flow's 0 appear, with no
  // date.
  EXPECT_EQ(BufferTextLine(Buffers(), numbered, Current(), 7), "7 0 ");

  const Error e = SaveBufferText(dir_.File("no/such/dir.txt"), Buffers(), options, Current(), lines);
  // A folder that does not exist gives the short "ErrFile" message.
  EXPECT_EQ(e.message, "ErrFile");
}

// --- "Сheck buffers" and "Recalc" ---------------------------------------------------

TEST_F(BufferFiles, CheckBuffersRemovesPositionsEmptyInAllBuffers) {
  // Positions 0, 2, 3 and 6 used (in different buffers), 1, 4, 5 empty in all.
  const struct {
    int buffer;
    std::size_t position;
    int64_t value;
  } points[] = {{0, 0, 10}, {5, 2, 52}, {0, 3, 13}, {15, 3, 153}, {9, 6, 96}};
  for (const auto& p : points)
    engine_->WritableBuffer(p.buffer).Put(p.position, PlotPoint{kT0 + static_cast<double>(p.value) * kMs, p.value});
  // Only buffer 0's write index is set, so positions 0 to 6 are examined.
  engine_->WritableBuffer(0).SetWriteIndex(7);

  // Positions 1, 4 and 5 are empty in every buffer. The rest move down (2 to 1, 3 to 2 and 6 to
  // 3), and the places they left are zeroed.
  const uint32_t removed = RemoveUnwrittenBlocks(*engine_);
  EXPECT_EQ(removed, 3u);
  EXPECT_EQ(UnwrittenBlocksText(removed), "3 unwritten blocks removed");
  const struct {
    int buffer;
    std::size_t position;
    int64_t value;  // 0: empty
  } expected[] = {{0, 0, 10}, {5, 1, 52}, {0, 2, 13}, {15, 2, 153}, {9, 3, 96},
                  {9, 6, 0},  {5, 2, 0},  {0, 3, 0}};
  for (const auto& e : expected) {
    const PlotPoint& p = engine_->Buffer(e.buffer)[e.position];
    EXPECT_EQ(p.value, e.value) << e.buffer << "@" << e.position;
    EXPECT_EQ(p.time == 0.0, e.value == 0) << e.buffer << "@" << e.position;
  }
  // The removal does not reduce the write index, and a second pass does not remove positions 4 to
  // 6, which are now empty at the end.
  EXPECT_EQ(engine_->Buffer(0).WriteIndex(), 7u);
  EXPECT_EQ(RemoveUnwrittenBlocks(*engine_), 0u);
}

TEST_F(BufferFiles, RecalcRebuildsTheMathBufferAndCountsFailures) {
  // A = 0, B = 1; position 2 divides by zero, position 3 has another time in B.
  const struct {
    int64_t a;
    int64_t b;
    double bShift;  // ms
  } rows[] = {{10, 3, 0}, {-7, 2, 0}, {5, 0, 0}, {8, 4, 1}};
  for (std::size_t k = 0; k < 4; ++k) {
    const TimeStamp t = kT0 + static_cast<double>(k) * kMs;
    engine_->WritableBuffer(0).Put(k, PlotPoint{t, rows[k].a});
    engine_->WritableBuffer(1).Put(k, PlotPoint{t + rows[k].bShift * kMs, rows[k].b});
  }
  engine_->WritableBuffer(0).SetWriteIndex(4);
  engine_->WritableBuffer(1).SetWriteIndex(4);
  // This stale point at position 2 must be cleared or overwritten by the recalculation.
  engine_->WritableBuffer(HexParser::kMathBuffer).Put(2, PlotPoint{kT0, 999});  // stale

  struct Case {
    int operation;  // "+", "-", "/", "*"
    int scale;      // index of "10e9" .. "10e-9"; 9 is "1"
    std::vector<int64_t> values;  // positions 0..3; INT64_MIN: empty
    uint32_t errors;
  };
  constexpr int64_t kEmpty = INT64_MIN;
  // Scale index i multiplies by 10^(9 − i): index 7 gives ×100, index 10 gives ÷10 and index 0
  // gives ×10^9. For division the scaling comes first, so 10 × 100 / 3 = 333.
  const Case cases[] = {
      {2, 9, {3, -3, kEmpty, 2}, 1},            // quotients truncated towards zero
      {2, 7, {333, -350, kEmpty, 200}, 1},      // x 100
      {0, 9, {13, -5, 5, 12}, 0},
      {1, 10, {0, -0, 0, 0}, 0},                // (10-3)/10 -> 0, (-9)/10 -> 0
      {3, 0, {30'000'000'000, -14'000'000'000, 0, 32'000'000'000}, 0},
  };
  for (const Case& c : cases) {
    // Math mode is on, with A = buffer 0 and B = buffer 1.
    engine_->SetMath({true, 0, 1, c.operation, c.scale});
    const RecalcResult r = RecalcMathBuffer(*engine_);
    // Position 3 is counted as unsynchronised in every case, yet its result is still stored with
    // A's time.
    EXPECT_EQ(r.unsynchronised, 1u) << c.operation;
    // Only the division by position 2's zero counts as an error, and that position is left empty.
    EXPECT_EQ(r.errors, c.errors) << c.operation;
    const PlotBuffer& m = engine_->Buffer(HexParser::kMathBuffer);
    for (std::size_t k = 0; k < 4; ++k) {
      if (c.values[k] == kEmpty) {
        EXPECT_EQ(m[k].time, 0.0) << c.operation << "@" << k;
      } else {
        EXPECT_EQ(m[k].value, c.values[k]) << c.operation << "/" << c.scale << "@" << k;
        EXPECT_EQ(m[k].time, kT0 + static_cast<double>(k) * kMs);  // A's time
      }
    }
    EXPECT_EQ(m.WriteIndex(), 4u);
  }
  // Each message puts its count first, and a zero result gives no message.
  EXPECT_EQ(RecalcMessages({1, 1}), (std::vector<std::string>{"1 points are not synchronized",
                                                              "1 division errors by 0"}));
  EXPECT_TRUE(RecalcMessages({}).empty());
}

// --- Statistics and the time window ---------------------------------------------------

TEST_F(BufferFiles, StatisticsOverTheWindowGoIntoTheRows) {
  UseLevelList();
  // Level: 1, 2, 4 inside, 100 outside the window; Flow: nothing inside.
  const struct {
    int buffer;
    int64_t value;
    double seconds;  // after kT0
  } points[] = {{0, 1, 1.5}, {0, 2, 2.5}, {0, 4, 3.5}, {0, 100, 9.5}, {1, 50, 9.5}};
  for (const auto& p : points)
    engine_->WritableBuffer(p.buffer).Append(kT0 + p.seconds * 1000 * kMs, p.value);
  // The window runs from 1 to 9 s after kT0: Level's 1, 2 and 4 fall inside, while its 100 and
  // Flow's 50 fall outside.
  ASSERT_TRUE(window_.Edit(WindowEnd::kStart, {"2025", "12", "9", "12", "0", "1"}));
  ASSERT_TRUE(window_.Edit(WindowEnd::kStop, {"2025", "12", "9", "12", "0", "9"}));

  const struct {
    BufferStatistic statistic;
    std::string name;
    std::string value;
  } cases[] = {{BufferStatistic::kMin, "Min", "1"},
               {BufferStatistic::kMax, "Max", "4"},
               {BufferStatistic::kAverage, "Average", "2"},  // 7 / 3 truncated
               {BufferStatistic::kMaxMin, "Max - Min", "3"}};
  // Each statistic writes its name into the row's time column and its result into the value
  // column; a row with nothing inside the window shows "---".
  for (const auto& c : cases) {
    engine_->ShowCurrentList();
    ShowStatistic(*engine_, Current(), window_, c.statistic);
    EXPECT_EQ(engine_->Row(0).timeText, c.name);
    EXPECT_EQ(engine_->Row(0).valueText, c.value);
    EXPECT_EQ(engine_->Row(1).timeText, "---");
    EXPECT_EQ(engine_->Row(1).valueText, "---");
    EXPECT_EQ(engine_->Row(2).valueText, "");  // disabled: untouched
    EXPECT_FALSE(engine_->LiveDisplay());
  }
  // A frozen display is not written over by packets.
  Feed(1);
  // The row still shows the last statistic, Max − Min = 3, because the display is frozen.
  EXPECT_EQ(engine_->Row(0).valueText, "3");

  // Negative averages truncate towards zero; the window's ends are outside.
  PlotBuffer b;
  b.Append(kT0 + 2000 * kMs, -1);
  b.Append(kT0 + 3000 * kMs, -2);
  b.Append(window_.Start(), 50);  // exactly at the start
  // The 50 exactly at the start is excluded, so (−1 − 2) / 2 = −1.5 becomes −1, not −2.
  EXPECT_EQ(ComputeStatistic(b, window_, BufferStatistic::kAverage), -1);
  window_.WholeBuffer();
  // With the whole buffer, (−1 − 2 + 50) / 3 = 47 / 3, which truncates to 15.
  EXPECT_EQ(ComputeStatistic(b, window_, BufferStatistic::kAverage), 15);
}

TEST(BufferTimeWindowEdits, FieldsDefaultsValidityAndKeys) {
  BufferTimeWindow w;
  EXPECT_EQ(w.TextsOf(WindowEnd::kStart), (BufferTimeWindow::Texts{"1970", "1", "1", "0", "0", "0"}));
  EXPECT_EQ(w.TextsOf(WindowEnd::kStop), (BufferTimeWindow::Texts{"2070", "1", "1", "0", "0", "0"}));
  struct Case {
    WindowEnd end;
    BufferTimeWindow::Texts texts;
    bool taken;
    TimeStamp expected;  // the end afterwards
  };
  const TimeStamp before = EncodeTimeStamp(1970, 1, 1);
  // Empty fields take that end's default texts. A refused edit leaves the end unchanged; the
  // refused cases are a day the month lacks in a non-leap year, month 13, hour 24, minute 60 and
  // year 0.
  const Case cases[] = {
      {WindowEnd::kStart, {"2024", "2", "29", "23", "59", "59"}, true,
       EncodeTimeStamp(2024, 2, 29, 23, 59, 59)},
      {WindowEnd::kStart, {"", "", "", "", "", ""}, true, before},  // all defaults
      {WindowEnd::kStop, {"", "3", "", "", "", ""}, true, EncodeTimeStamp(2070, 3, 1)},
      {WindowEnd::kStart, {"2023", "2", "29", "0", "0", "0"}, false, before},  // no such day
      {WindowEnd::kStart, {"2023", "13", "1", "0", "0", "0"}, false, before},
      {WindowEnd::kStart, {"2023", "1", "1", "24", "0", "0"}, false, before},
      {WindowEnd::kStart, {"2023", "1", "1", "0", "60", "0"}, false, before},
      {WindowEnd::kStart, {"0", "1", "1", "0", "0", "0"}, false, before},
  };
  for (const Case& c : cases) {
    // Each case starts from the whole-buffer ends, so after a refused edit the start stays at its
    // default.
    w.WholeBuffer();
    EXPECT_EQ(w.Edit(c.end, c.texts), c.taken) << c.texts[0] << "-" << c.texts[1];
    EXPECT_EQ(w.End(c.end), c.expected) << c.texts[0] << "-" << c.texts[1];
  }
  // SetNow puts an end at a given stamp directly, without the texts.
  w.SetNow(WindowEnd::kStop, kT0);
  EXPECT_EQ(w.Stop(), kT0);
  // Digits and backspace are accepted as keys, and '-' is refused.
  EXPECT_TRUE(BufferTimeWindow::AcceptsKey('7'));
  EXPECT_TRUE(BufferTimeWindow::AcceptsKey('\b'));
  EXPECT_FALSE(BufferTimeWindow::AcceptsKey('-'));
  // Field 0, the year, takes four characters, and field 5 takes two.
  EXPECT_EQ(BufferTimeWindow::MaxLength(0), 4u);
  EXPECT_EQ(BufferTimeWindow::MaxLength(5), 2u);
}

}  // namespace
}  // namespace lorvex
