/*
 * Checks EncodeCommandText, which turns a command and its suffix into the packet's wire bytes and
 * shown texts for the ASCII, HEX and DEC modes and for the main and additional variants. Each case
 * fixes the bytes and the shown text together. Further tests cover the per-format wire texts after
 * byte actions, the refusal of empty and oversized packets, and ParsePlatformInteger.
 */
#include "send/command_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorvex {
namespace {

using Bytes = std::vector<uint8_t>;

// ByteActions holds the invert flag first and the reverse flag second, as the "invert then
// reverse" case shows.
constexpr ByteActions kNoActions{};
constexpr ByteActions kInvert{true, false};
constexpr ByteActions kReverse{false, true};
constexpr ByteActions kBoth{true, true};

// Only the first Count bytes belong to the packet; the rest of the buffer is not compared.
Bytes BytesOf(const EncodedPacket& p) { return Bytes(p.Bytes.begin(), p.Bytes.begin() + p.Count); }

struct EncodeCase {
  const char* name;
  std::string command;
  std::string suffix;
  SendMode mode;
  EncodeVariant variant;
  ByteActions actions;
  Bytes bytes;
  std::string text;  // Text of the packet
};

TEST(EncodeCommandText, EdgeCases) {
  // "0102" has no separator, so the first group "010" gives 0x01, with its third character taken
  // as the separator, and the left-over "2" becomes 0x20. In the additional variant, " 01" keeps
  // its blank, so the group " 0" reads as 0x00.
  const EncodeVariant main = EncodeVariant::kMain;
  const EncodeVariant add = EncodeVariant::kAdditional;
  const SendMode ascii = SendMode::kAscii;
  // 'A' is 0x41. Inverted it is 0xBE. Bit-reversed, 01000001 becomes 10000010 = 0x82. Inverted
  // then reversed, 10111110 becomes 01111101 = 0x7D.
  const SendMode hex = SendMode::kHex;
  // DEC keeps the low eight bits, so 300 gives 44 and -1 gives 255. Text that is not a number,
  // including an unexpanded marker, gives 0, and a run of blanks adds no bytes.
  const SendMode dec = SendMode::kDec;
  // clang-format off
  const std::vector<EncodeCase> cases = {
      // HEX: the lone digit is the high nibble of a padded group.
      {"hex lone digit", "1", "", hex, main, kNoActions, {0x10}, "1  "},
      {"hex without separators", "0102", "", hex, main, kNoActions, {0x01, 0x20}, "0102  "},
      {"hex any separator", "01,02;03", "", hex, main, kNoActions, {1, 2, 3}, "01,02;03 "},
      {"hex suffix as pairs", "01 02", "0D", hex, main, kNoActions, {1, 2, 0x0D}, "01 02 0D"},
      // A left-over ASCII suffix: "$0" reads as 0x00, the "D" is the group's
      // separator.
      {"hex dollar suffix", "01 02", "$0D", hex, main, kNoActions, {1, 2, 0x00}, "01 02 $0D"},
      {"hex main trims blanks", "  01 02\t", " 0D ", hex, main, kNoActions, {1, 2, 0x0D},
       "01 02 0D"},
      {"hex additional keeps blanks", " 01", "", hex, add, kNoActions, {0x00}, " 01"},
      {"hex additional drops one blank of the suffix", "01", " 0D", hex, add, kNoActions,
       {1, 0x0D}, "01 0D"},
      {"hex modbus request", "01 03 00 00 00 01", "[SUM_MBUS]", hex, main, kNoActions,
       {1, 3, 0, 0, 0, 1, 0x84, 0x0A}, "01 03 00 00 00 01 84 0A"},
      // DEC: only 0x20 separates; low eight bits; no number gives 0.
      {"dec with suffix", "1  2", "13 10", dec, main, kNoActions, {1, 2, 13, 10}, "1  2 13 10"},
      {"dec wraps and zeroes", "300 -1 abc", "", dec, main, kNoActions, {44, 255, 0},
       "300 -1 abc "},
      {"dec hex prefixes", "$1F 0x20 +5", "", dec, main, kNoActions, {0x1F, 0x20, 5},
       "$1F 0x20 +5 "},
      {"dec marker not expanded", "7", "[SUM_MBUS]", dec, main, kNoActions, {7, 0},
       "7 [SUM_MBUS]"},
      // ASCII: a dollar sign escapes in the suffix only.
      {"ascii dollar in command", "$0D", "", ascii, main, kNoActions, {0x24, 0x30, 0x44}, "$0D"},
      {"ascii escape in suffix", "", "$0D", ascii, main, kNoActions, {0x0D}, "[$0D]"},
      {"ascii lone dollar", "A", "$", ascii, main, kNoActions, {0x41, 0x00}, "A[$00]"},
      {"ascii checksum after dollar command", "$AB", "*[XOR_8 (1..n)]$0D$0A", ascii, main,
       kNoActions, {'$', 'A', 'B', '*', '0', '3', 0x0D, 0x0A}, "$AB*03[$0D][$0A]"},
      // Byte actions change the wire bytes, not the shown command.
      {"invert", "A", "", ascii, main, kInvert, {0xBE}, "A"},
      {"reverse", "A", "", ascii, main, kReverse, {0x82}, "A"},
      {"invert then reverse", "A", "", ascii, main, kBoth, {0x7D}, "A"},
      {"hex invert", "0F", "", hex, main, kInvert, {0xF0}, "0F "},
      {"additional ignores byte actions", "A", "", ascii, add, kBoth, {0x41}, "A"},
      // The additional port shows typed characters as typed.
      {"additional plain characters", "'", "$27", ascii, add, kNoActions, {0x27, 0x27},
       "'[$27]"},
      {"main shows display texts", "'", "$27", ascii, main, kNoActions, {0x27, 0x27},
       "[$27][$27]"},
  };
  // clang-format on
  DisplayTables tables;
  EncodedPacket packet;
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(
        EncodeCommandText(c.command, c.suffix, c.mode, c.variant, c.actions, tables, packet)
            .failed());
    EXPECT_EQ(BytesOf(packet), c.bytes);
    EXPECT_EQ(packet.Text, c.text);
  }
}

TEST(EncodeCommandText, WireTextsDescribeTheBytesAfterTheActions) {
  DisplayTables tables;
  tables.SetCustomEntry(0x41, "<A>");
  tables.SetCustomEntry(0x0D, "CR");
  EncodedPacket packet;
  ASSERT_FALSE(
      EncodeCommandText("A", "$0D$0A", SendMode::kAscii, EncodeVariant::kMain, {}, tables, packet)
          .failed());
  EXPECT_EQ(packet.HexText, "41 0D 0A ");
  EXPECT_EQ(packet.DecText, "65 13 10 ");
  EXPECT_EQ(packet.AsciiText, "A[$0D][$0A]");
  // Custom entries exist only for 0x41 and 0x0D, and the line feed adds nothing to CustomText.
  EXPECT_EQ(packet.CustomText, "<A>CR");

  // Inverting 0x41 changes the hex and decimal texts to BE and 190 but leaves Text as typed.
  ASSERT_FALSE(EncodeCommandText("A", "", SendMode::kAscii, EncodeVariant::kMain,
                                 ByteActions{true, false}, tables, packet)
                   .failed());
  EXPECT_EQ(packet.HexText, "BE ");
  EXPECT_EQ(packet.DecText, "190 ");
  EXPECT_EQ(packet.Text, "A");
}

TEST(EncodeCommandText, RefusesEmptyAndOversizedPackets) {
  DisplayTables tables;
  EncodedPacket packet;
  const auto encode = [&](const std::string& command, const std::string& suffix, SendMode mode) {
    return EncodeCommandText(command, suffix, mode, EncodeVariant::kMain, {}, tables, packet);
  };
  for (const auto& [command, mode] : std::vector<std::pair<std::string, SendMode>>{
           {"", SendMode::kAscii}, {"   ", SendMode::kDec}, {"  ", SendMode::kHex}}) {
    // Commands of blanks only count as empty in every mode and are refused with kBadInput.
    const Error e = encode(command, "", mode);
    EXPECT_EQ(e.code, ErrorCode::kBadInput) << "'" << command << "'";
    EXPECT_EQ(e.message, "Error packet");
  }
  // The limit applies to the encoded byte count. 64'999 bytes pass, while 64'998 characters plus
  // the two escaped suffix bytes make 65'000 and fail.
  EXPECT_FALSE(encode(std::string(64999, 'x'), "", SendMode::kAscii).failed());
  EXPECT_EQ(packet.Count, 64999u);
  EXPECT_TRUE(encode(std::string(64998, 'x'), "$0D$0A", SendMode::kAscii).failed());  // 65000
  EXPECT_TRUE(encode(std::string(70000, 'x'), "", SendMode::kAscii).failed());
  std::string hexText;
  // 65'000 groups of "AB " encode to 65'000 bytes, which is over the same limit.
  for (int i = 0; i < 65000; ++i) hexText += "AB ";
  EXPECT_TRUE(encode(hexText, "", SendMode::kHex).failed());
}

// Returns no value for anything but a whole signed decimal or a $- or 0x-prefixed hex number. Hex
// wraps as 32-bit signed, so $FFFFFFFF gives -1. Decimal past 2147483647 is refused, as are
// $1FFFFFFFF, which is beyond 32 bits, and a trailing blank.
TEST(ParsePlatformInteger, ReadsSignedDecimalAndHexPrefixes) {
  EXPECT_EQ(ParsePlatformInteger("300"), 300);
  EXPECT_EQ(ParsePlatformInteger("-1"), -1);
  EXPECT_EQ(ParsePlatformInteger("$ff"), 255);
  EXPECT_EQ(ParsePlatformInteger("0X1f"), 31);
  EXPECT_EQ(ParsePlatformInteger("2147483647"), 2147483647);
  EXPECT_EQ(ParsePlatformInteger("$FFFFFFFF"), -1);
  for (const char* bad : {"", "-", "$", "0x", "12a", "abc", "2147483648", "1 ", "$1FFFFFFFF"}) {
    EXPECT_FALSE(ParsePlatformInteger(bad)) << bad;
  }
}

}  // namespace
}  // namespace lorvex
