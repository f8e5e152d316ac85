/*
 * Checks the display helpers: port and button names by port index, the shown and hidden text of
 * received bytes, the custom byte table, hex digit values and Windows-1251 conversion both ways.
 */
#include "core/display_tables.h"

#include <gtest/gtest.h>

#include "core/code_page.h"
#include "core/port_identity.h"

namespace lorvex {
namespace {

TEST(PortDisplayName, NamesEveryPortAndRejectsOthers) {
  // Index 0 is the main port, 1 and 2 are PortA 1 and 2, and 3 to 18 are PortB 1 to 16; the button
  // name adds 3 to the index, so 18 gives Bt21.
  EXPECT_EQ(PortDisplayName(0), "Port MAIN");
  EXPECT_EQ(PortDisplayName(1), "PortA 1");
  EXPECT_EQ(PortDisplayName(2), "PortA 2");
  EXPECT_EQ(PortDisplayName(3), "PortB 1");
  EXPECT_EQ(PortDisplayName(18), "PortB 16");
  EXPECT_EQ(PortDisplayName(19), "???");
  EXPECT_EQ(SendToPortButtonName(1), "Bt4");
  EXPECT_EQ(SendToPortButtonName(18), "Bt21");
}

TEST(AsciiDisplayText, ShownAndHiddenForms) {
  DisplayTables tables;
  struct Case {
    uint8_t byte;
    std::string shown;
    std::string hidden;
  };
  // Bytes written as [$XX] when shown vanish when hidden, while the others appear as the byte
  // itself either way, three of them above 0x7F.
  const Case cases[] = {
      {0x0D, "[$0D]", ""},  {0x27, "[$27]", ""}, {0x00, "[$00]", ""}, {0x7F, "[$7F]", ""},
      {0xA7, "[$A7]", ""},  {0xBF, "[$BF]", ""}, {0x41, "A", "A"},    {0x20, " ", " "},
      {0xA8, "\xA8", "\xA8"}, {0xB9, "\xB9", "\xB9"}, {0xC0, "\xC0", "\xC0"},
  };
  for (const Case& c : cases) {
    tables.SetHideNonPrinting(false);
    EXPECT_EQ(tables.AsciiDisplayText(c.byte), c.shown) << int(c.byte);
    tables.SetHideNonPrinting(true);
    EXPECT_EQ(tables.AsciiDisplayText(c.byte), c.hidden) << int(c.byte);
  }
}

TEST(CustomEntry, StartsEmptyAndKeepsTenCharacters) {
  DisplayTables tables;
  EXPECT_EQ(tables.CustomEntry(0x41), "");
  tables.SetCustomEntry(0x41, "ABCDEFGHIJKL");
  EXPECT_EQ(tables.CustomEntry(0x41), "ABCDEFGHIJ");
}

TEST(HexDigitValue, MapsHexDigitsAndZeroForOthers) {
  // A non-hex character gives 0, the same as '0', so the result alone cannot tell them apart.
  EXPECT_EQ(HexDigitValue('0'), 0);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('A'), 10);
  EXPECT_EQ(HexDigitValue('f'), 15);
  EXPECT_EQ(HexDigitValue('G'), 0);
  EXPECT_EQ(HexDigitValue(' '), 0);
}

TEST(CodePage, ConvertsCyrillicAndSymbolsBothWays) {
  // "Привет №" in Windows-1251.
  const std::string cp = "\xCF\xF0\xE8\xE2\xE5\xF2 \xB9";
  const std::string utf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE2\x84\x96";
  EXPECT_EQ(Cp1251ToUtf8(cp), utf8);
  EXPECT_EQ(Utf8ToCp1251(utf8), cp);
  // A character with no 8-bit form and a cut-off UTF-8 sequence each become one question mark.
  EXPECT_EQ(Utf8ToCp1251("\xE4\xB8\xAD"), "?");   // no 8-bit form
  EXPECT_EQ(Utf8ToCp1251("A\xD0"), "A?");        // truncated sequence
}

}  // namespace
}  // namespace lorvex
