/*
 * Checks the pure helpers behind the separation input fields: how the pause and byte-count values
 * step up and down, which keys the digit and hex-byte edits accept, how their text parses back
 * into a value, and what a hex-byte field shows when it loses focus. Each case pairs one input
 * with the single result the helper must give for it.
 */
#include "receive/separation_inputs.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvex {
namespace {

// The step is half the power of ten at or below the value, or 1 below 10. So 12 down loses 5 to
// give 7, and 100 up gains 50. Going up is capped at 999'999. Going down stops at 0 and has no
// upper cap, so 9'999'999 down gives 9'949'999.
TEST(SeparationInputs, PauseUpDownStepsCoarserAsTheValueGrows) {
  struct Case {
    int32_t from;
    bool up;
    int32_t to;
  };
  const Case cases[] = {
      {0, true, 1},           {9, true, 10},          {10, true, 15},
      {95, true, 100},        {100, true, 150},       {999, true, 1'049},
      {1'000, true, 1'500},   {9'999, true, 10'499},  {10'000, true, 15'000},
      {99'999, true, 104'999}, {100'000, true, 150'000}, {950'000, true, 999'999},
      {999'999, true, 999'999}, {5'000'000, true, 999'999},
      {0, false, 0},          {1, false, 0},          {9, false, 8},
      {10, false, 5},         {12, false, 7},         {99, false, 94},
      {100, false, 50},       {1'000, false, 500},    {10'000, false, 5'000},
      {100'000, false, 50'000}, {999'999, false, 950'000}, {9'999'999, false, 9'949'999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepPause(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
  }
}

// The up-down stays within what the 4-digit field shows: "10000" would be cut
// to "1000" and taken as such.
TEST(SeparationInputs, ByteCountStepsByOneWithinTheFieldsRange) {
  const struct {
    int32_t value;
    bool up;
    int32_t expected;
  } cases[] = {
      {0, false, 0},         {0, true, 1},           {5'000, false, 4'999},
      {9'998, true, 9'999},  {9'999, true, 9'999},   {9'999, false, 9'998},
      {10'000, true, 9'999}, {10'000, false, 9'999},  // a count stored by the CLI
  };
  for (const auto& c : cases) {
    const int32_t stepped = StepByteCount(c.value, c.up);
    EXPECT_EQ(stepped, c.expected) << c.value << (c.up ? " up" : " down");
    // Every stepped value must parse back unchanged, so a step never yields a value the field
    // itself would reject.
    EXPECT_EQ(ByteCountEditValue(std::to_string(stepped)), stepped) << "the field reads it back";
  }
}

TEST(SeparationInputs, HexByteEditRules) {
  for (char key : {'0', '9', 'A', 'F', 'a', 'f', '\b'}) EXPECT_TRUE(HexByteEditAcceptsKey(key)) << key;
  for (char key : {'G', 'g', ' ', '-', 'x'}) EXPECT_FALSE(HexByteEditAcceptsKey(key)) << key;

  EXPECT_EQ(HexByteEditValue("7E"), uint8_t{0x7E});
  EXPECT_EQ(HexByteEditValue("ff"), uint8_t{0xFF});
  EXPECT_EQ(HexByteEditValue("7"), std::nullopt);
  EXPECT_EQ(HexByteEditValue(""), std::nullopt);
  EXPECT_EQ(HexByteHint(0x7E), "Dec: 126");

  // A single digit is padded to two, an empty field falls back to the previous text, and a full
  // pair is kept as typed.
  EXPECT_EQ(HexByteTextOnFocusLost("D", "0A"), "0D");
  EXPECT_EQ(HexByteTextOnFocusLost("", "0A"), "0A");
  EXPECT_EQ(HexByteTextOnFocusLost("3C", "0A"), "3C");
}

TEST(SeparationInputs, NumericEditsTakeValuesWithinTheirLength) {
  EXPECT_TRUE(DigitEditAcceptsKey('5'));
  EXPECT_TRUE(DigitEditAcceptsKey('\b'));
  EXPECT_FALSE(DigitEditAcceptsKey('a'));

  EXPECT_EQ(PauseEditValue(kPauseEditDefaultText), 9'999'999);
  EXPECT_EQ(PauseEditValue("0"), 0);
  EXPECT_EQ(PauseEditValue(""), std::nullopt);
  // Eight digits are refused, so a pause field holds at most seven.
  EXPECT_EQ(PauseEditValue("12345678"), std::nullopt);
  EXPECT_EQ(ByteCountEditValue(kByteCountEditDefaultText), 9'999);
  EXPECT_EQ(ByteCountEditValue("10000"), std::nullopt);
  EXPECT_EQ(ByteCountEditValue("1a"), std::nullopt);
}

}  // namespace
}  // namespace lorvex
