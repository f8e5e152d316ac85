/*
 * Checks the little-endian record helpers for integers, flags and length-prefixed strings at given
 * offsets, and that a field reaching past the buffer end is neither written nor read.
 */
#include "core/binary_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace lorvex::record {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(BinaryRecord, IntegersAreLittleEndianAtTheirOffset) {
  // The 0xEE filler shows the bytes each put leaves alone; -2 is written as FE FF FF FF.
  Bytes rec(12, 0xEE);
  PutU16(rec, 1, 0xA1B2);
  PutI32(rec, 3, -2);
  PutU32(rec, 7, 0x01020304);
  PutFlag(rec, 11, true);
  EXPECT_EQ(rec, (Bytes{0xEE, 0xB2, 0xA1, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x01}));
  EXPECT_EQ(GetU16(rec, 1), 0xA1B2);
  EXPECT_EQ(GetI32(rec, 3), -2);
  EXPECT_EQ(GetU32(rec, 7), 0x01020304u);
  EXPECT_TRUE(GetFlag(rec, 0));  // any non-zero byte is on
  EXPECT_FALSE(GetFlag(Bytes{0}, 0));
}

TEST(BinaryRecord, SixtyFourBitIntegersAreLittleEndianAndGuarded) {
  Bytes rec(10, 0xEE);
  PutI64(rec, 1, -99999999);  // 0xFFFFFFFFFA0A1F01
  EXPECT_EQ(rec, (Bytes{0xEE, 0x01, 0x1F, 0x0A, 0xFA, 0xFF, 0xFF, 0xFF, 0xFF, 0xEE}));
  EXPECT_EQ(GetI64(rec, 1), -99999999);
  PutI64(rec, 1, 0x0102030405060708);
  EXPECT_EQ(GetI64(rec, 1), 0x0102030405060708);
  EXPECT_EQ(rec[1], 0x08);
  EXPECT_EQ(rec[8], 0x01);
  // Offset 3 plus 8 bytes ends at 11, past the 10-byte buffer, so the write is dropped and the
  // read gives 0.
  PutI64(rec, 3, -1);  // would reach past the end: nothing written
  EXPECT_EQ(rec[3], 0x06);
  EXPECT_EQ(GetI64(rec, 3), 0);
}

TEST(BinaryRecord, StringsAreCutAndPaddedWithZeros) {
  Bytes rec(6, 0xEE);
  // A string slot is a length byte and then its capacity of characters: the six-byte text is cut
  // to 3, and a shorter text is padded with zeros.
  PutString(rec, 1, 3, "\xC0" "bcdef");  // an 8-bit code page byte stays as it is
  EXPECT_EQ(rec, (Bytes{0xEE, 3, 0xC0, 'b', 'c', 0xEE}));
  PutString(rec, 1, 3, "x");
  EXPECT_EQ(rec, (Bytes{0xEE, 1, 'x', 0, 0, 0xEE}));
  EXPECT_EQ(GetString(rec, 1, 3), "x");
}

TEST(BinaryRecord, DamagedLengthReadsAsCapacityAndFieldsPastTheEndAreIgnored) {
  // The length byte 200 exceeds the capacity 3 and reads as 3; at offset 1 the slot needs bytes 1
  // to 4, one past the end.
  const Bytes rec{200, 'a', 'b', 'c'};
  EXPECT_EQ(GetString(rec, 0, 3), "abc");
  EXPECT_EQ(GetString(rec, 1, 3), "");  // would reach past the end
  EXPECT_EQ(GetU32(rec, 1), 0u);
  Bytes small(3, 0);
  PutU32(small, 0, 0xFFFFFFFF);
  PutString(small, 0, 5, "abc");
  EXPECT_EQ(small, Bytes(3, 0));
}

}  // namespace
}  // namespace lorvex::record
