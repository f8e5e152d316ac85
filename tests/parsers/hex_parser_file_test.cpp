// The whole "ParserCfgHex" image and the two older files: size, where each
// record and the tail lie, short and long input.
#include <gtest/gtest.h>

#include "parsers/hex_parser_file.h"
#include "parsers/hex_test_bytes.h"

namespace lorvex {
namespace {

using test::Bytes;
using test::Le32;
using test::Str;

// Each list record takes 3528 bytes and each options record 2180.
constexpr std::size_t kListSize = 3528;
constexpr std::size_t kOptionsSize = 2180;
// The 200 lists take 200 × 3528 = 705'600 bytes, so the options start there. The 200 options add
// 436'000 bytes, putting the 8-byte tail at 1'141'600.
constexpr std::size_t kOptionsAt = 705'600;
constexpr std::size_t kTailAt = 1'141'600;

// Lists and options that tell themselves apart by their number.
HexParserConfig MarkedConfig() {
  // List n is named "L<n>" and options n get logColour n, so every record's place in the bytes can
  // be checked.
  HexParserConfig config;
  for (int n = 1; n <= 200; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    config.lists[i].name = "L" + std::to_string(n);
    config.options[i].logColour = static_cast<uint32_t>(n);
  }
  config.lists[199].params[15] = test::DistinctParam(9);
  config.syncWithTerminal = true;
  config.reservedTail = {0xB1, 0xB2, 0xB3};
  config.currentList = 123;
  return config;
}

TEST(ParserCfgHexFile, ListsThenOptionsThenTheTail) {
  const Bytes bytes = EncodeParserCfgHex(MarkedConfig());
  ASSERT_EQ(bytes.size(), 1'141'608u);
  for (std::size_t n : {1u, 2u, 200u}) {
    const std::string name = "L" + std::to_string(n);
    // A list starts with its name as a length byte followed by the characters.
    EXPECT_EQ(bytes[(n - 1) * kListSize], name.size()) << n;
    EXPECT_EQ(bytes[(n - 1) * kListSize + 1], 'L') << n;
    EXPECT_EQ(bytes[kOptionsAt + (n - 1) * kOptionsSize + 4], n) << n;  // log colour
    // The options were left at their defaults apart from the log colour, so this byte shows that
    // options are enabled by default.
    EXPECT_EQ(bytes[kOptionsAt + (n - 1) * kOptionsSize + 836], 1) << n;  // enabled
  }
  const Bytes param = test::DistinctParamBytes(9);
  // Parameters start 72 bytes into a list and take 216 bytes each, so parameter 15 of list 200
  // lies at 199 × 3528 + 72 + 15 × 216.
  EXPECT_TRUE(std::equal(param.begin(), param.end(), bytes.begin() + 199 * kListSize + 72 + 15 * 216));
  // The tail holds the sync flag byte, the three reserved bytes, then currentList as a
  // little-endian 32-bit value.
  EXPECT_EQ(Bytes(bytes.begin() + kTailAt, bytes.end()),
            (Bytes{1, 0xB1, 0xB2, 0xB3, 123, 0, 0, 0}));
}

TEST(ParserCfgHexFile, DecodesWhatItEncodes) {
  const HexParserConfig config = MarkedConfig();
  HexParserConfig back;
  EXPECT_TRUE(DecodeParserCfgHex(EncodeParserCfgHex(config), back));
  EXPECT_EQ(back, config);
}

TEST(ParserCfgHexFile, ShortInputKeepsItsWholeRecordsAndLongInputIsCut) {
  const HexParserConfig marked = MarkedConfig();
  const Bytes bytes = EncodeParserCfgHex(marked);
  struct Case {
    std::size_t size;
    std::size_t lists;    // lists taken from the bytes
    std::size_t options;  // options taken from the bytes
    bool tail;
    bool whole;
  };
  // Only records that fit whole are decoded; partial records and a tail shorter than 8 bytes keep
  // their defaults, and true is returned only when everything was read.
  const Case cases[] = {
      {0, 0, 0, false, false},
      {kListSize * 3 + 100, 3, 0, false, false},
      {kOptionsAt + kOptionsSize * 2 + 7, 200, 2, false, false},
      {kTailAt + 7, 200, 200, false, false},
      {kTailAt + 8, 200, 200, true, true},
  };
  for (const Case& c : cases) {
    HexParserConfig back;
    EXPECT_EQ(DecodeParserCfgHex(std::span(bytes).first(c.size), back), c.whole) << c.size;
    const HexParserConfig defaults;
    for (std::size_t i = 0; i < 200; ++i) {
      EXPECT_EQ(back.lists[i], i < c.lists ? marked.lists[i] : defaults.lists[i]) << c.size << " " << i;
      EXPECT_EQ(back.options[i], i < c.options ? marked.options[i] : defaults.options[i]);
    }
    // Without the tail, currentList keeps its default of 1.
    EXPECT_EQ(back.currentList, c.tail ? 123 : 1);
    EXPECT_EQ(back.syncWithTerminal, c.tail);
  }
  // Bytes after the tail are ignored, and decoding still succeeds.
  Bytes longer = bytes;
  longer.resize(bytes.size() + 10, 0x5A);
  HexParserConfig back;
  EXPECT_TRUE(DecodeParserCfgHex(longer, back));
  EXPECT_EQ(back, marked);
}

TEST(OldHexParserFiles, ListSettingsThenTheTail) {
  // Old files hold count lists followed by the same 8-byte tail, with no options; 100 × 3528 + 8 =
  // 352'808.
  for (int count : {100, 200}) {
    Bytes bytes(OldHexParserFileSize(count), 0);
    for (int n = 1; n <= count; ++n) Str(bytes, static_cast<std::size_t>(n - 1) * kListSize, "Old" + std::to_string(n));
    const std::size_t tail = static_cast<std::size_t>(count) * kListSize;
    bytes[tail] = 1;
    Le32(bytes, tail + 4, 77);

    HexParserConfig config;
    EXPECT_TRUE(DecodeOldHexParserFile(bytes, count, config)) << count;
    EXPECT_EQ(config.lists[0].name, "Old1");
    EXPECT_EQ(config.lists[static_cast<std::size_t>(count - 1)].name, "Old" + std::to_string(count));
    if (count == 100) {
      // A list past the file's count equals DefaultHexList of its 1-based number.
      EXPECT_EQ(config.lists[100], DefaultHexList(101));
    }
    EXPECT_TRUE(config.syncWithTerminal);
    EXPECT_EQ(config.currentList, 77);
    for (const auto& o : config.options) EXPECT_EQ(o, HexListOptions{});

    HexParserConfig cut;
    // Cutting the file into the tail still keeps the lists read so far but fails, leaving
    // currentList at 1.
    EXPECT_FALSE(DecodeOldHexParserFile(std::span(bytes).first(tail + 4), count, cut));
    EXPECT_EQ(cut.lists[0].name, "Old1");
    EXPECT_EQ(cut.currentList, 1);
  }
  EXPECT_EQ(OldHexParserFileSize(100), 352'808u);
  EXPECT_EQ(OldHexParserFileSize(200), 705'608u);
}

}  // namespace
}  // namespace lorvex
