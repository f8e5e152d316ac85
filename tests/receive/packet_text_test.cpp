/*
 * Tests PacketTexts::Render, which turns one packet's bytes into the ASCII, hex, decimal and
 * custom forms using DisplayTables and replaces any earlier contents. It also tests
 * AppendLinePrefix, which appends the port, time, count and direction parts in that order, each
 * only when its switch is on, and writes "NO Time" for a zero time stamp.
 */
#include "receive/packet_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace lorvex {
namespace {

TEST(PacketText, RendersTheFourForms) {
  DisplayTables tables;
  tables.SetCustomEntry(0x41, "<A>");
  tables.SetCustomEntry(0x0D, "cr");
  const uint8_t bytes[] = {0x41, 0x0D, 0x07, 0xFF};
  PacketTexts texts;
  texts.Render(tables, bytes, sizeof bytes);
  // 0x41 prints as itself, the control bytes 0x0D and 0x07 become [$0D] and [$07], and 0xFF is
  // copied through unchanged. Custom entries do not affect the ASCII form.
  EXPECT_EQ(texts.ascii, "A[$0D][$07]\xFF");
  EXPECT_EQ(texts.hex, "41 0D 07 FF ");
  // Each byte is right-aligned in three characters and followed by a space, so 7 becomes "  7 ".
  EXPECT_EQ(texts.dec, " 65  13   7 255 ");
  // Only bytes that have a custom entry appear: 0x07 and 0xFF have none, so the result is "<A>cr".
  EXPECT_EQ(texts.custom, "<A>cr");

  tables.SetHideNonPrinting(true);
  texts.Render(tables, bytes, 2);  // replaces, never appends to the previous packet
  // Hiding non-printing bytes drops the [$0D] from the ASCII form only. The hex, decimal and
  // custom forms keep the 0x0D byte.
  EXPECT_EQ(texts.ascii, "A");
  EXPECT_EQ(texts.hex, "41 0D ");
  EXPECT_EQ(texts.ForMode(ReadMode::kDec), " 65  13 ");
  EXPECT_EQ(texts.ForMode(ReadMode::kCustom), "<A>cr");
}

TEST(LinePrefix, BuildsEachPartOnlyWhenSwitchedOn) {
  const TimeStamp t = EncodeTimeStamp(2026, 12, 15, 14, 3, 7, 52);
  struct Case {
    const char* name;
    PrefixSwitches switches;
    bool addDate;
    const char* port;
    TimeStamp time;
    std::size_t count;
    Direction direction;
    const char* prefix;
  };
  // The switches are, in order: port, time, count and direction. The port is right-aligned in
  // eight characters unless it is longer, the count is zero-padded to three digits but not
  // truncated, and addDate puts the date in front of the time.
  const Case cases[] = {
      {"all four", {true, true, true, true}, false, "COM3", t, 4, Direction::kReceived,
       "[    COM3] [14:03:07:052] [004]< "},
      {"sent with date", {false, true, false, true}, true, "COM3", t, 4, Direction::kSent,
       " [2026/12/15 14:03:07:052] > "},
      {"count above three digits is not cut", {false, false, true, false}, false, "", t, 1234,
       Direction::kReceived, "[1234]"},
      {"long port name shown whole", {true, false, false, false}, false, "/dev/ttyUSB10", t, 1,
       Direction::kReceived, "[/dev/ttyUSB10]"},
      {"no port name before the first connect", {true, false, false, false}, false, "", t, 1,
       Direction::kReceived, "[        ]"},
      {"TIME+ off", {false, false, false, false}, false, "COM3", t, 1, Direction::kReceived, ""},
      {"a missing time shows even with TIME+ off", {false, false, false, false}, false, "COM3",
       0.0, 1, Direction::kReceived, "NO Time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // AppendLinePrefix appends to the string it is given, so out is emptied first and the
    // comparison sees the prefix alone.
    std::string out = "old";
    out.clear();
    AppendLinePrefix(out, c.switches, c.addDate, c.port, c.time, c.count, c.direction);
    EXPECT_EQ(out, c.prefix);
  }
}

}  // namespace
}  // namespace lorvex
