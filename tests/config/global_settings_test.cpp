/*
 * Checks the fixed-size global settings record in both directions: WriteGlobalSettingsRecord must
 * put every GlobalSettings field at its byte offset, and ReadGlobalSettingsRecord must give the
 * same object back. DistinctGlobal builds a record object and its expected bytes side by side, and
 * Write and Read wrap the span calls around a buffer of kRecordSize bytes. Further tests cover
 * port names and paths that are stored whole or refused, the first-start values, the limiting of
 * stored numbers by the FromStored functions, and the packing of the window position.
 */
#include "config/global_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "config_test_bytes.h"

namespace lorvex {
namespace {

using G = GlobalSettings;
using test::Bytes;
using test::Le32;
using test::Str;

// A record with a distinct value in every field, and its bytes from the layout.
struct DistinctGlobal {
  G g;
  // Zero wherever no field is set, so the writer must also leave every gap between fields at zero
  // to match.
  Bytes bytes = Bytes(G::kRecordSize, 0);

  // Each helper call sets one member of g and writes the same value at its offset in bytes, so the
  // object and the expected bytes are described in one place and cannot drift apart.
  DistinctGlobal() {
    Text(0, &G::portName, "ttyUSB3");
    Str(bytes, G::kFullPortNameOffset, "ttyUSB3");  // the whole name, kept also
    Text(20, &G::legacyFilterText, "filter");
    Text(289, &G::legacyCommandLine, "AT+X");
    Text(798, &G::baudText, "250000");
    Text(1072, &G::logDir, "/logs/");
    Text(1323, &G::commandDir, "/cmds/");
    Text(1574, &G::dataDir, "/data/");
    Text(2076, &G::legacyAlertSubstring, "alarm");
    Text(2327, &G::legacyAutoCleanHex, "0D 0A");
    Text(2578, &G::legacyAutoCleanAscii, "reset");
    Text(2829, &G::eventLogPath, "/logs/Events.txt");
    Byte(11, &G::baudIndex, 7);
    Byte(12, &G::dataBitsIndex, 2);
    Byte(13, &G::stopBitsIndex, 1);
    Byte(282, &G::sendingMode, 4);
    Flag(14, &G::autoConnect);
    Flag(280, &G::legacyTimePrefix);
    Flag(288, &G::sendOnConnect);
    Flag(791, &G::macroViewName);
    Flag(796, &G::legacyCountPrefix);
    Flag(797, &G::legacyFilterCapture);
    Flag(5212, &G::logFontBold);
    Flag(5213, &G::activityColouring);
    Flag(5214, &G::addDate);
    Flag(5215, &G::hideNonPrinting);
    Flag(5216, &G::windowMaximized);
    // Four different byte values, so a field written in the wrong byte order or at a shifted
    // offset does not compare equal.
    Int(16, &G::legacyPauseMs, 0x0A0B0C0D);
    Int(284, &G::periodMs, 2500);
    Int(792, &G::currentSet, 42);
    Int(1056, &G::statisticsPanelShown, 1);
    Int(1060, &G::sentListShowMode, 1);
    Int(1064, &G::activityHoldSeconds, 17);
    Int(1068, &G::monitorMode, 1);
    Int(5088, &G::filterMode, 4);
    Int(5092, &G::emulatorWorkMode, 1);
    Int(5096, &G::emulatorUseList, 1);
    Int(5100, &G::emulatorListNumber, 19);
    Int(5104, &G::legacyFilterIsAlert, 1);
    Int(5120, &G::legacyClearBeforeSend, 1);
    Int(5124, &G::legacyAutoCleanLimit, 777777);
    Int(5128, &G::legacyPacketLength, 64);
    Int(5132, &G::legacySeparatorByte1, 0x3B);
    Int(5136, &G::parityIndex, 2);
    Int(5140, &G::legacyNoDataMs, 3000);
    Int(5144, &G::legacyByteCountThreshold, 512);
    Int(5148, &G::legacySeparatorByte2, 0x7E);
    Int(5180, &G::handshakeIndex, 1);
    // The same value that PackWindowPosition(100, 50) gives in the packing test below.
    Int(5208, &G::windowPosition, 0x00640032);
    Int(5220, &G::logFontSize, 14);
    Word(272, &G::commandBackgroundColour, 0x00112233);
    Word(276, &G::commandFontColour, 0x00445566);
    Word(5112, &G::secondLogFlags, 0x1A5);
    Word(5116, &G::displayFlags, 0x1FFFF5);
    Word(5156, &G::sentColour, 0x000000C1);
    Word(5160, &G::receivedColour, 0x00C20000);
    Word(5164, &G::idleColour, 0x0000C3C3);
    Word(5168, &G::windowColour, 0x00C4C4C4);
  }

  // The pointer to member lets one helper serve every text field; Str lays the same text into
  // bytes at off.
  void Text(std::size_t off, std::string G::*f, const std::string& v) {
    g.*f = v;
    Str(bytes, off, v);
  }
  void Byte(std::size_t off, uint8_t G::*f, uint8_t v) {
    g.*f = v;
    bytes[off] = v;
  }
  void Flag(std::size_t off, bool G::*f) {
    g.*f = true;
    bytes[off] = 1;
  }
  // Cast to uint32_t and written with Le32 like the Word fields, so signed and unsigned fields
  // share one byte form and a negative value keeps its bit pattern.
  void Int(std::size_t off, int32_t G::*f, int32_t v) {
    g.*f = v;
    Le32(bytes, off, static_cast<uint32_t>(v));
  }
  void Word(std::size_t off, uint32_t G::*f, uint32_t v) {
    g.*f = v;
    Le32(bytes, off, v);
  }
};

Bytes Write(const G& g) {
  // Filled with 0xEE, not zero, so any byte the writer leaves untouched differs from
  // DistinctGlobal's zero and fails the byte comparison.
  Bytes rec(G::kRecordSize, 0xEE);
  WriteGlobalSettingsRecord(g, std::span<uint8_t, G::kRecordSize>(rec.data(), rec.size()));
  return rec;
}

G Read(const Bytes& rec) {
  return ReadGlobalSettingsRecord(std::span<const uint8_t, G::kRecordSize>(rec.data(), rec.size()));
}

TEST(GlobalSettingsRecord, EveryFieldAtItsOffsetAndBack) {
  const DistinctGlobal d;
  const Bytes written = Write(d.g);
  for (std::size_t i = 0; i < written.size(); ++i) ASSERT_EQ(written[i], d.bytes[i]) << "byte " << i;
  // Needs equality over every GlobalSettings member, so a field that is written but not read back
  // fails here.
  EXPECT_EQ(Read(d.bytes), d.g);
}

// Port names and paths are kept whole or not at all: a cut one names another
// device or file. Older files (a cut name, no whole one; code page paths) load.
TEST(GlobalSettingsRecord, PortNamesAndPathsAreNeverCut) {
  // Too long for the 10-character short field but within the 250 characters of the full one.
  const std::string longName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  struct Case {
    std::string portName;
    std::string shortField;  // offset 0, string[10]
    std::string fullField;   // offset 3080, string[250]
  };
  // The short field gets the name only when it fits whole; otherwise it stays empty and the full
  // field alone carries it. For example "/dev/ttyS10" has 11 characters, one too many.
  const Case cases[] = {
      {"ttyS1", "ttyS1", "ttyS1"},
      {"/dev/ttyS10", "", "/dev/ttyS10"},  // never "/dev/ttyS1"
      {longName, "", longName},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.portName);
    G g;
    g.portName = c.portName;
    const Bytes rec = Write(g);
    Bytes expected(G::kRecordSize, 0);
    Str(expected, 0, c.shortField);
    Str(expected, G::kFullPortNameOffset, c.fullField);
    for (const std::size_t off : {std::size_t{0}, G::kFullPortNameOffset}) {
      // string[10] and string[250] occupy 11 and 251 bytes, so each field is compared over its
      // whole extent, not only over the text.
      const std::size_t n = off == 0 ? 11 : 251;
      EXPECT_TRUE(std::equal(rec.begin() + static_cast<std::ptrdiff_t>(off),
                             rec.begin() + static_cast<std::ptrdiff_t>(off + n),
                             expected.begin() + static_cast<std::ptrdiff_t>(off)))
          << "field at " << off;
    }
    EXPECT_EQ(Read(rec).portName, c.portName);
  }

  struct Stored {
    std::string shortField;
    std::string fullField;
    std::string read;
  };
  // Reading takes the full field when the short one is empty or equal to it; a full field that
  // differs from a non-empty short one is ignored, as the second case shows.
  const Stored stored[] = {
      {"/dev/ttyUS", "", "/dev/ttyUS"},            // an older version's cut name
      {"ttyS0", "/dev/ttyUSB0", "ttyS0"},          // the whole name is of another port
      {"ttyUSB0", "ttyUSB0", "ttyUSB0"},
  };
  for (const Stored& c : stored) {
    Bytes rec(G::kRecordSize, 0);
    Str(rec, 0, c.shortField);
    Str(rec, G::kFullPortNameOffset, c.fullField);
    EXPECT_EQ(Read(rec).portName, c.read) << c.shortField << " / " << c.fullField;
  }

  G g;
  g.logDir = "/tmp/j\xC3\xBCrgen/";         // UTF-8 "jürgen", no code page form
  g.commandDir = "/tmp/\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82/";  // UTF-8 "Тест"
  g.dataDir = "/" + std::string(249, 'd');  // 250 bytes: fits exactly
  g.eventLogPath = "/" + std::string(250, 'e');  // one byte too long
  g.portName = std::string(251, 'p');
  std::array<uint8_t, G::kRecordSize> rec{};
  // The writer returns the names of the fields it could not store whole, in this order: dataDir at
  // 250 bytes fits, while eventLogPath and portName at 251 bytes do not. Refused fields read back
  // empty, not cut.
  EXPECT_EQ(WriteGlobalSettingsRecord(g, rec),
            (std::vector<std::string>{"port name", "events file path"}));
  const G back = ReadGlobalSettingsRecord(rec);
  EXPECT_EQ(back.logDir, g.logDir);
  EXPECT_EQ(back.commandDir, g.commandDir);
  EXPECT_EQ(back.dataDir, g.dataDir);
  EXPECT_EQ(back.eventLogPath, "");
  EXPECT_EQ(back.portName, "");

  // Path bytes in the code page form are turned into UTF-8 on reading, giving the same text that
  // commandDir keeps above.
  Bytes older(G::kRecordSize, 0);
  Str(older, 1072, "/tmp/\xD2\xE5\xF1\xF2/");  // "Тест" as an older version stored it
  EXPECT_EQ(Read(older).logDir, "/tmp/\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82/");
}

// A default GlobalSettings must also survive a write and a read unchanged.
TEST(GlobalSettingsRecord, InitialValuesOfAFirstStart) {
  const G g;
  EXPECT_EQ(g.filterMode, 3);  // "No filter"
  EXPECT_EQ(g.monitorMode, 0);
  EXPECT_EQ(g.activityHoldSeconds, 2);
  EXPECT_EQ(g.handshakeIndex, 0);
  EXPECT_EQ(g.logFontSize, 8);
  EXPECT_EQ(g.receivedColour, 0xFF0000u);
  EXPECT_EQ(g.sentColour, 0x0000FFu);
  EXPECT_EQ(g.idleColour, 0x00FFFFu);
  EXPECT_EQ(g.currentSet, 1);
  EXPECT_EQ(g.windowPosition, 0);
  EXPECT_EQ(Read(Write(g)), g);
}

TEST(GlobalSettingsRecord, OutOfRangeStoredValues) {
  struct Case {
    int32_t stored;
    int set, parity, list;
  };
  // Each case gives one stored number to three functions: the current set keeps 1 to 100, parity
  // keeps 0 to 4 and the emulator list keeps 1 to 20, and anything else becomes 1, 0 and 1. So 21
  // stays a set but not a list, and 5 stays a list but not a parity.
  const Case cases[] = {{0, 1, 0, 1},   {1, 1, 1, 1},  {4, 4, 4, 4},     {5, 5, 0, 5},
                        {20, 20, 0, 20}, {21, 21, 0, 1}, {100, 100, 0, 1}, {101, 1, 0, 1},
                        {-1, 1, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CurrentSetFromStored(c.stored), c.set) << c.stored;
    EXPECT_EQ(ParityIndexFromStored(c.stored), c.parity) << c.stored;
    EXPECT_EQ(EmulatorListFromStored(c.stored), c.list) << c.stored;
  }
  // A stored window colour of 0 means the button face colour and any other value is kept; for the
  // sending mode, 0 and 6 become 1 while 5 is kept.
  EXPECT_EQ(WindowColourFromStored(0), kButtonFaceColour);
  EXPECT_EQ(WindowColourFromStored(0x123456), 0x123456u);
  EXPECT_EQ(SendingModeFromStored(0), 1);
  EXPECT_EQ(SendingModeFromStored(5), 5);
  EXPECT_EQ(SendingModeFromStored(6), 1);
}

TEST(GlobalSettingsRecord, WindowPositionPacking) {
  // Left goes to the high 16 bits and top to the low 16: 100 is 0x64 and 50 is 0x32, giving
  // 0x00640032; 3850 is 0x0F0A, giving 0x0F0A0003.
  EXPECT_EQ(PackWindowPosition(100, 50), 0x00640032);
  EXPECT_EQ(PackWindowPosition(-8, -8), 0x00010001);  // negative edges stored as 1
  EXPECT_EQ(PackWindowPosition(1920 * 2 + 10, 3), static_cast<int32_t>(0x0F0A0003));
  const WindowPosition p = UnpackWindowPosition(PackWindowPosition(3850, 700));
  EXPECT_EQ(p.left, 3850);
  EXPECT_EQ(p.top, 700);
}

}  // namespace
}  // namespace lorvex
