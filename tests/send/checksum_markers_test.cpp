/*
 * Checks the checksum markers a send suffix may hold: their exact texts in algorithm order, the
 * value each algorithm computes over a command in ASCII or HEX notation, and how a value is
 * rendered. It also checks how ConvAddStr replaces markers in a suffix using the command alone,
 * and when the suffix field stores an edited text.
 */
#include "send/checksum_markers.h"

#include <gtest/gtest.h>

#include <string>

#include "send/suffix_text.h"

namespace lorvex {
namespace {

// Algorithm numbers are 1-based and follow the marker order, so kSum0 names the first marker and
// kFf2 the ninth.
constexpr int kSum0 = 1, kSum1 = 2, kSum2 = 3, kXor0 = 4, kXor1 = 5, kXor2 = 6, kFf0 = 7, kFf1 = 8,
              kFf2 = 9;

TEST(ChecksumMarkers, TextsAreExactToTheSpaceAndInAlgorithmOrder) {
  const char* expected[] = {"[SUM_8(0..n)]",      "[SUM_8(1..n)]",      "[SUM_8(2..n)]",
                            "[XOR_8 (0..n)]",     "[XOR_8 (1..n)]",     "[XOR_8 (2..n)]",
                            "[FF - SUM_8(0..n)]", "[FF - SUM_8(1..n)]", "[FF - SUM_8(2..n)]",
                            "[SUM_MBUS]",         "[SUM_LLS]"};
  for (int i = 0; i < kChecksumMarkerCount; ++i) {
    EXPECT_EQ(kChecksumMarkers[static_cast<std::size_t>(i)], expected[i]) << "algorithm " << i + 1;
  }
}

TEST(ChecksumMarkers, PublishedCheckValues) {
  const std::string check = "123456789";
  const auto* bytes = reinterpret_cast<const uint8_t*>(check.data());
  // On the check string "123456789", the Modbus CRC gives 0x4B37 and the 8-bit Maxim CRC gives
  // 0xA1. SUM_MBUS and SUM_LLS must match them.
  EXPECT_EQ(Crc16Modbus(bytes, check.size()), 0x4B37);
  EXPECT_EQ(Crc8Maxim(bytes, check.size()), 0xA1);
  EXPECT_EQ(CalcCsum(check, kAlgoSumMbus, SendMode::kAscii), 0x4B37u);
  EXPECT_EQ(CalcCsum(check, kAlgoSumLls, SendMode::kAscii), 0xA1u);
  // The same nine bytes written in HEX notation give the same values.
  const std::string asHex = "31 32 33 34 35 36 37 38 39";
  EXPECT_EQ(CalcCsum(asHex, kAlgoSumMbus, SendMode::kHex), 0x4B37u);
  EXPECT_EQ(CalcCsum(asHex, kAlgoSumLls, SendMode::kHex), 0xA1u);
}

TEST(ChecksumMarkers, EightBitFoldsOverTheirRanges) {
  // "abc" = 61 62 63.
  struct Case {
    int algorithm;
    uint32_t expected;
  } cases[] = {
      {kSum0, 0x26}, {kSum1, 0xC5}, {kSum2, 0x63}, {kXor0, 0x60}, {kXor1, 0x01},
      {kXor2, 0x63}, {kFf0, 0xD9},  {kFf1, 0x3A},  {kFf2, 0x9C},
  };
  // Worked example: the sum 61+62+63 = 0x126 keeps 0x26, and from index 1, 62+63 = 0xC5. XOR
  // 61^62^63 gives 0x60. The FF forms subtract the sum from 0xFF, so 0xFF-0x26 = 0xD9.
  for (const Case& c : cases) {
    EXPECT_EQ(CalcCsum("abc", c.algorithm, SendMode::kAscii), c.expected) << c.algorithm;
  }
  // Empty ranges give the start values.
  EXPECT_EQ(CalcCsum("a", kXor1, SendMode::kAscii), 0x00u);
  EXPECT_EQ(CalcCsum("ab", kFf2, SendMode::kAscii), 0xFFu);
  EXPECT_EQ(CalcCsum("", kSum0, SendMode::kAscii), 0x00u);
  // Bytes above 0x7F are unsigned.
  EXPECT_EQ(CalcCsum("\xFF\x02", kSum0, SendMode::kAscii), 0x01u);
}

TEST(ChecksumMarkers, HexCommandIsReadInGroupsOfThree) {
  // Text is read in groups of three characters: two digits and a separator. So "10,20,3" gives
  // 0x10 and 0x20, and the lone "3" is dropped. In "zz 1g" each bad digit counts as 0, giving 0x00
  // and 0x10.
  EXPECT_EQ(CalcCsum("01 03 00 00 00 01", kAlgoSumMbus, SendMode::kHex), 0x0A84u);
  // Any separator; a trailing single character is ignored.
  EXPECT_EQ(CalcCsum("10,20,3", kSum0, SendMode::kHex), 0x30u);
  // Bad digits read as 0.
  EXPECT_EQ(CalcCsum("zz 1g", kSum0, SendMode::kHex), 0x10u);
}

// The Modbus CRC 0x0A84 goes out low byte first as two hex pairs, while an 8-bit result is a
// single pair.
TEST(ChecksumMarkers, RenderingPutsTheModbusLowByteFirst) {
  std::string out;
  AppendChecksumText(out, kAlgoSumMbus, 0x0A84);
  EXPECT_EQ(out, "84 0A");
  out.clear();
  AppendChecksumText(out, kXor0, 0x0A);
  EXPECT_EQ(out, "0A");
  out.clear();
  AppendChecksumText(out, kAlgoSumLls, 0xA1);
  EXPECT_EQ(out, "A1");
}

TEST(ConvAddStr, ExpandsMarkersOverTheCommandOnly) {
  struct Case {
    const char* command;
    const char* suffix;
    SendMode mode;
    const char* expected;
  } cases[] = {
      // Both occurrences get the same checksum of the command alone.
      {"abc", "[SUM_8(0..n)]-[SUM_8(0..n)]", SendMode::kAscii, "26-26"},
      {"abc", "*[XOR_8 (1..n)]$0D$0A", SendMode::kAscii, "*01$0D$0A"},
      {"$AB", "*[XOR_8 (1..n)]$0D$0A", SendMode::kAscii, "*03$0D$0A"},
      // Misspelt marker (no space) stays literal.
      {"abc", "[XOR_8(1..n)]", SendMode::kAscii, "[XOR_8(1..n)]"},
      {"01 03 00 00 00 01 ", "[SUM_MBUS]", SendMode::kHex, "84 0A"},
      {"31 32 ", "[SUM_LLS][SUM_8(0..n)]", SendMode::kHex, "EB63"},
      // DEC: no markers, one blank in front.
      {"1 2", "[SUM_MBUS]", SendMode::kDec, " [SUM_MBUS]"},
      {"1", "", SendMode::kDec, " "},
  };
  // "$AB" is taken as the raw bytes 24 41 42, so XOR from index 1 gives 41^42 = 03. In "EB63" the
  // two adjacent markers render with no blank between them.
  for (const Case& c : cases) {
    EXPECT_EQ(ConvAddStr(c.command, c.suffix, c.mode), c.expected)
        << c.command << " | " << c.suffix;
  }
}

// Returns nothing when the text is unchanged. Otherwise the text is cut to kStoredSuffixMax
// characters, and a cut text equal to the stored one is not stored either.
TEST(SuffixField, StoresTheChangedTextCutTo101Characters) {
  EXPECT_FALSE(SuffixToStoreOnLeave("$0D", "$0D"));
  EXPECT_EQ(SuffixToStoreOnLeave("$0D$0A", "$0D"), "$0D$0A");
  const std::string longText(120, 'x');
  EXPECT_EQ(SuffixToStoreOnLeave(longText, "$0D")->size(), kStoredSuffixMax);
  EXPECT_FALSE(SuffixToStoreOnLeave(longText, longText.substr(0, kStoredSuffixMax)));
}

}  // namespace
}  // namespace lorvex
