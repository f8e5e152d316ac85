// The character table: each code's cell text, binary hint and codes, and the
// picker taking a code only from a click in pick mode.
#include "tools/ascii_table.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvex {
namespace {

TEST(AsciiTable, CellsOfTheCodes) {
  struct Case {
    int code;
    std::string cell, binary, dec, hex;
  };
  const Case cases[] = {
      {0, "NUL", "0", "0", "00"},
      {5, "ENQ", "101", "5", "05"},
      {9, "HT", "1001", "9", "09"},
      {31, "US", "11111", "31", "1F"},
      {32, " ", "100000", "32", "20"},
      {65, "A", "1000001", "65", "41"},
      {0xC0, "\xC0", "11000000", "192", "C0"},  // the code page's capital A
      {255, "\xFF", "11111111", "255", "FF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(AsciiCellText(c.code), c.cell);
    EXPECT_EQ(AsciiBinaryText(c.code), c.binary);
    EXPECT_EQ(AsciiDecText(c.code), c.dec);
    EXPECT_EQ(AsciiHexText(c.code), c.hex);
  }
  // Every control code has its own name; the others have none.
  for (int code = 0; code < kAsciiCodeCount; ++code) {
    EXPECT_EQ(AsciiControlName(code).empty(), code >= 32) << code;
    if (code >= 32) {
      EXPECT_EQ(AsciiCellText(code).size(), 1u) << code;
    }
  }
  EXPECT_EQ(AsciiControlName(27), "ESC");
  EXPECT_EQ(AsciiCellText(256), "");
}

TEST(AsciiPicker, AClickInPickModeGivesTheCharacterAndItsName) {
  AsciiPicker picker;
  EXPECT_FALSE(picker.Click(9));  // not picking: the click does nothing
  EXPECT_FALSE(picker.Result());

  picker.Begin(";x");
  EXPECT_TRUE(picker.PickMode());
  EXPECT_EQ(picker.PickedCode(), ';');
  ASSERT_TRUE(picker.Click(9));
  EXPECT_FALSE(picker.PickMode());
  ASSERT_TRUE(picker.Result());
  EXPECT_EQ(picker.Result()->character, '\t');
  EXPECT_EQ(picker.Result()->hint, "HT");
  EXPECT_FALSE(picker.Click(65));  // the pick is over
  EXPECT_EQ(picker.Result()->character, '\t');

  // A code page byte is picked as itself, not as a sign-extended char.
  picker.Begin("\xFF");
  EXPECT_EQ(picker.PickedCode(), 255);
  EXPECT_TRUE(picker.PickedText().empty());
}

TEST(AsciiPicker, ClosedWithoutAClickGivesNothing) {
  AsciiPicker picker;
  picker.Begin("");
  EXPECT_EQ(picker.PickedCode(), kNoAsciiCode);
  EXPECT_FALSE(picker.Result());
  picker.Begin(",");
  EXPECT_FALSE(picker.Result());
}

}  // namespace
}  // namespace lorvex
