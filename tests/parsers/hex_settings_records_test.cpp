// The three records of the HEX parser settings: golden bytes, defaults,
// reserved areas kept as read, and the two ways of clearing a parameter.
#include <gtest/gtest.h>

#include <array>
#include <span>

#include "parsers/hex_list_settings.h"
#include "parsers/hex_test_bytes.h"

namespace lorvex {
namespace {

using test::Bytes;
using test::Le32;
using test::Le64;
using test::Str;

// The buffer starts as 0xEE rather than zero, so any byte the writer skips stays 0xEE and fails
// the comparison with golden bytes, which hold 0 wherever the layout leaves nothing set.
Bytes WriteParam(const HexParamSettings& p) {
  Bytes b(HexParamSettings::kRecordSize, 0xEE);
  // The fixed-extent span needs the buffer to be exactly kRecordSize bytes, which the constructor
  // above guarantees.
  WriteHexParamRecord(p, std::span<uint8_t, HexParamSettings::kRecordSize>(b.data(), b.size()));
  return b;
}

// The caller must pass exactly kRecordSize bytes, since the fixed-extent span takes its size from
// b.size().
HexParamSettings ReadParam(const Bytes& b) {
  return ReadHexParamRecord(std::span<const uint8_t, HexParamSettings::kRecordSize>(b.data(), b.size()));
}

Bytes WriteList(const HexListSettings& l) {
  Bytes b(HexListSettings::kRecordSize, 0xEE);
  WriteHexListRecord(l, std::span<uint8_t, HexListSettings::kRecordSize>(b.data(), b.size()));
  return b;
}

HexListSettings ReadList(const Bytes& b) {
  return ReadHexListRecord(std::span<const uint8_t, HexListSettings::kRecordSize>(b.data(), b.size()));
}

Bytes WriteOptions(const HexListOptions& o) {
  Bytes b(HexListOptions::kRecordSize, 0xEE);
  WriteHexListOptionsRecord(o, std::span<uint8_t, HexListOptions::kRecordSize>(b.data(), b.size()));
  return b;
}

HexListOptions ReadOptions(const Bytes& b) {
  return ReadHexListOptionsRecord(std::span<const uint8_t, HexListOptions::kRecordSize>(b.data(), b.size()));
}

// Bytes of any value except where the layout gives a flag (0 or 1) or the
// tail of a string (written as zeros): such a record must come back unchanged.
Bytes Scrambled(std::size_t size, std::initializer_list<std::size_t> flagOffsets,
                std::initializer_list<std::pair<std::size_t, std::size_t>> flagRuns,
                std::initializer_list<std::size_t> stringOffsets) {
  // A linear congruential generator fills the bytes. With the fixed seed 12345 every run sees the
  // same bytes, so a failure repeats. Each byte is bits 16 to 23 of the 32-bit state.
  Bytes b(size);
  uint32_t x = 12345;
  for (auto& v : b) {
    x = x * 1103515245u + 12345u;
    v = static_cast<uint8_t>(x >> 16);
  }
  // Flag bytes are masked down to 0 or 1, because a flag read into a bool would not give back any
  // other value.
  for (std::size_t off : flagOffsets) b[off] &= 1;
  for (auto [off, n] : flagRuns)
    for (std::size_t i = 0; i < n; ++i) b[off + i] &= 1;
  for (std::size_t off : stringOffsets) {
    // Each string field is taken as one length byte and 64 character bytes. Length 20 keeps bytes
    // off+1 to off+20 random as the characters. The unused tail, off+21 to off+64, must be zero
    // because the writer zeros it.
    b[off] = 20;
    for (std::size_t i = 21; i <= 64; ++i) b[off + i] = 0;
  }
  return b;
}

// Seed 3 is checked both ways, writing to the golden bytes and reading them back to the same
// value.
TEST(HexParamRecord, EveryFieldAtItsOffset) {
  const HexParamSettings p = test::DistinctParam(3);
  EXPECT_EQ(WriteParam(p), test::DistinctParamBytes(3));
  EXPECT_EQ(ReadParam(test::DistinctParamBytes(3)), p);
}

TEST(HexParamRecord, ReservedBytesAndUnusedBitsComeBackAsRead) {
  // In the 216-byte record, 34 and 117 are single flags, bytes 0 to 15 are the mask flags and 35
  // is the name. Every other byte, reserved areas and unused bits included, stays random and must
  // survive a read followed by a write.
  const Bytes b = Scrambled(216, {34, 117}, {{0, 16}}, {35});
  EXPECT_EQ(WriteParam(ReadParam(b)), b);
}

TEST(HexParamRecord, Defaults) {
  Bytes expected(216, 0);
  // All other bytes are zero. The row colour is at 124, the graph bounds are at 128 and 136, with
  // the lower one stored as 64-bit two's complement, and offset 204, where DistinctParamBytes puts
  // the multiplier, defaults to 0xFFFFFF.
  Le32(expected, 124, kWindowColour);
  Le64(expected, 128, 99'999'999);
  Le64(expected, 136, static_cast<uint64_t>(int64_t{-99'999'999}));
  Le32(expected, 204, 0xFFFFFF);
  EXPECT_EQ(WriteParam(HexParamSettings{}), expected);
}

TEST(HexParamRecord, NameTailIsWrittenAsZerosAndLongNamesAreCut) {
  Bytes b(216, 0);
  Str(b, 35, "ab");
  // Byte 45 lies past the name's length of 2, so reading ignores it, and the check below shows
  // writing replaces it with zero.
  b[35 + 10] = 0x77;  // undefined byte behind the name
  HexParamSettings p = ReadParam(b);
  EXPECT_EQ(p.name, "ab");
  EXPECT_EQ(WriteParam(p)[35 + 10], 0);
  // With 70 characters, only 64 fit. The length byte becomes 64 and the characters end at byte 99,
  // so offset 100, the first position word, stays zero.
  p.name = std::string(70, 'n');
  const Bytes cut = WriteParam(p);
  EXPECT_EQ(cut[35], 64);
  EXPECT_EQ(cut[100], 0);  // pos[0] untouched by the name
}

TEST(HexParamRecord, BytesUsedByEachType) {
  // The value at index t is the byte count for type t. Type 8 lies outside the regular types and
  // still yields 1.
  const std::array<int, 9> expected = {1, 1, 2, 2, 4, 4, 4, 3, 1};  // 8: damaged type byte
  for (uint8_t type = 0; type < expected.size(); ++type)
    EXPECT_EQ(BytesUsedByType(type), expected[type]) << int{type};
}

// After clearing, the settings equal the defaults except in three ways. The four reserved fields
// keep their old values, the graph bounds become plus and minus a kind-specific bound, and the
// multiplier becomes 0. The change options turn off and take the colour given.
TEST(HexParamRecord, ClearingKeepsReservedBytesAndSetsBoundsByKind) {
  struct Case {
    ParamClearKind kind;
    int64_t bound;
  };
  for (const Case c : {Case{ParamClearKind::kSettingsWindow, 99'999'999},
                       Case{ParamClearKind::kRowDelete, 2'147'483'647}}) {
    // The settings start with a distinct value in every field, and both change flags start on, so
    // the reset to false is visible.
    HexParameter parameter{test::DistinctParam(1), {true, true, 0x112233}};
    ClearParameter(parameter, c.kind, 0x00ABCDEF);
    HexParamSettings expected;
    expected.reserved16 = 0xA1;
    expected.reserved33 = 0xA2;
    expected.reserved118 = {0xA3, 0xA4};
    expected.reserved212 = {0xA5, 0xA6, 0xA7, 0xA8};
    expected.graphUpper = c.bound;
    expected.graphLower = -c.bound;
    expected.multiplier = 0;
    EXPECT_EQ(parameter.settings, expected);
    EXPECT_EQ(parameter.change, (ParamChangeOptions{false, false, 0x00ABCDEF}));
  }
}

// The 3528-byte list record holds a 65-byte name string at 0, 7 reserved bytes at 65, and then 16
// parameter records of 216 bytes each from 72: 72 + 16 × 216 = 3528.
TEST(HexListRecord, NameReservedAndSixteenParameters) {
  HexListSettings list;
  list.name = "List \xB9 9";
  list.reserved65 = {1, 2, 3, 4, 5, 6, 7};
  for (uint8_t j = 0; j < 16; ++j) list.params[j] = test::DistinctParam(j);

  Bytes expected(3528, 0);
  Str(expected, 0, "List \xB9 9");
  for (uint8_t i = 0; i < 7; ++i) expected[65 + i] = static_cast<uint8_t>(i + 1);
  for (uint8_t j = 0; j < 16; ++j) {
    const Bytes param = test::DistinctParamBytes(j);
    std::copy(param.begin(), param.end(), expected.begin() + 72 + 216 * j);
  }
  EXPECT_EQ(WriteList(list), expected);
  EXPECT_EQ(ReadList(expected), list);
}

TEST(HexListRecord, DefaultListIsNamedAfterItsNumber) {
  // The default name is a fixed prefix followed by the list number in decimal, here 5 and 200.
  EXPECT_EQ(DefaultHexListName(5), "Parser \xB9 5");
  const HexListSettings list = DefaultHexList(200);
  EXPECT_EQ(list.name, "Parser \xB9 200");
  EXPECT_EQ(list.reserved65, (std::array<uint8_t, 7>{}));
  for (const auto& p : list.params) EXPECT_EQ(p, HexParamSettings{});
}

// Each reserved area gets its own fill value, so a shifted offset or a swapped area shows up as a
// mismatch in the 2180-byte record.
TEST(HexListOptionsRecord, EveryFieldAtItsOffset) {
  HexListOptions o;
  o.logMain = true;
  o.logSecondary = true;
  o.reserved2 = {0x21, 0x22};
  o.logColour = 0x00445566;
  o.logParser = true;
  o.syncGraphsByTime = true;
  o.reserved10.fill(0x31);
  o.reserved72 = {0x41, 0x42, 0x43, 0x44, 0x45};
  o.parserLogBackground = 0x00778899;
  o.multigraphBackground = 0x00AABBCC;
  o.reserved100.fill(0x51);
  for (std::size_t j = 0; j < 16; ++j) {
    // The two 16-flag arrays take bytes 740 to 771, and the 16 change colours are 32-bit words at
    // 1220 to 1283. Even and odd indices, and multiples of 3, give differing patterns.
    o.expandOnChange[j] = j % 2 == 0;
    o.changeColourOn[j] = j % 3 == 0;
    o.changeColour[j] = 0x00100000u + static_cast<uint32_t>(j);
  }
  o.reserved772.fill(0x61);
  o.enabled = false;
  o.reserved837.fill(0x71);
  o.reserved900.fill(0x81);
  for (std::size_t i = 0; i < 64; ++i) o.reserved1284[i] = 0x00200000u + static_cast<uint32_t>(i);
  o.reserved1540.fill(0x91);

  Bytes expected(2180, 0);
  expected[0] = 1;
  expected[1] = 1;
  expected[2] = 0x21;
  expected[3] = 0x22;
  Le32(expected, 4, 0x00445566);
  expected[8] = 1;
  expected[9] = 1;
  std::fill(expected.begin() + 10, expected.begin() + 72, 0x31);
  // reserved72 is five little-endian 32-bit words from 72 to 91, holding 0x41 to 0x45.
  for (uint32_t i = 0; i < 5; ++i) Le32(expected, 72 + 4 * i, 0x41 + i);
  Le32(expected, 92, 0x00778899);
  Le32(expected, 96, 0x00AABBCC);
  std::fill(expected.begin() + 100, expected.begin() + 740, 0x51);
  for (uint32_t j = 0; j < 16; ++j) {
    expected[740 + j] = j % 2 == 0;
    expected[756 + j] = j % 3 == 0;
    Le32(expected, 1220 + 4 * j, 0x00100000u + j);
  }
  std::fill(expected.begin() + 772, expected.begin() + 836, 0x61);
  // enabled is false, so byte 836 is 0.
  expected[836] = 0;
  std::fill(expected.begin() + 837, expected.begin() + 900, 0x71);
  std::fill(expected.begin() + 900, expected.begin() + 1220, 0x81);
  for (uint32_t i = 0; i < 64; ++i) Le32(expected, 1284 + 4 * i, 0x00200000u + i);
  std::fill(expected.begin() + 1540, expected.end(), 0x91);

  EXPECT_EQ(WriteOptions(o), expected);
  EXPECT_EQ(ReadOptions(expected), o);
}

TEST(HexListOptionsRecord, DefaultsIncludeTheNonZeroReservedAreas) {
  // The defaults are not all zero. The log colour is 0x008000, the five reserved words at 72, both
  // backgrounds and every change colour are 0xFFFFFF, enabled and all 63 bytes from 837 to 899 are
  // 1, and the 64 words from 1284 are 0xFFFFFF.
  Bytes expected(2180, 0);
  Le32(expected, 4, 0x008000);
  for (uint32_t i = 0; i < 5; ++i) Le32(expected, 72 + 4 * i, 0xFFFFFF);
  Le32(expected, 92, 0xFFFFFF);
  Le32(expected, 96, 0xFFFFFF);
  expected[836] = 1;
  std::fill(expected.begin() + 837, expected.begin() + 900, 1);
  for (uint32_t j = 0; j < 16; ++j) Le32(expected, 1220 + 4 * j, 0xFFFFFF);
  for (uint32_t i = 0; i < 64; ++i) Le32(expected, 1284 + 4 * i, 0xFFFFFF);
  EXPECT_EQ(WriteOptions(HexListOptions{}), expected);
}

TEST(HexListOptionsRecord, ReservedAreasComeBackAsRead) {
  // Bytes 0, 1, 8, 9 and 836 are single flags, and 740 to 771 are the 32 change flags. Every other
  // byte, reserved or not, must round-trip unchanged.
  const Bytes b = Scrambled(2180, {0, 1, 8, 9, 836}, {{740, 32}}, {});
  EXPECT_EQ(WriteOptions(ReadOptions(b)), b);
}

TEST(HexListOptionsRecord, ChangeOptionsOfOneParameter) {
  HexListOptions o;
  // Index 15, the last of 16, is set. Index 14 still shows the default options, with both flags
  // off and colour 0xFFFFFF.
  SetChangeOptions(o, 15, {true, false, 0x0000FF});
  EXPECT_EQ(ChangeOptionsOf(o, 15), (ParamChangeOptions{true, false, 0x0000FF}));
  EXPECT_EQ(ChangeOptionsOf(o, 14), (ParamChangeOptions{false, false, 0xFFFFFF}));
  // Index 16 is out of range. Setting it changes nothing, not even index 15, and reading it
  // returns default-constructed options.
  SetChangeOptions(o, 16, {true, true, 0});  // no such parameter
  EXPECT_EQ(o.changeColour[15], 0x0000FFu);
  EXPECT_EQ(ChangeOptionsOf(o, 16), ParamChangeOptions{});
}

}  // namespace
}  // namespace lorvex
