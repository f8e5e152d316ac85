#include "config/global_settings.h"

#include <gtest/gtest.h>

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
  Bytes bytes = Bytes(G::kRecordSize, 0);

  DistinctGlobal() {
    Text(0, &G::portName, "ttyUSB3");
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
  EXPECT_EQ(Read(d.bytes), d.g);
}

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
  const Case cases[] = {{0, 1, 0, 1},   {1, 1, 1, 1},  {4, 4, 4, 4},     {5, 5, 0, 5},
                        {20, 20, 0, 20}, {21, 21, 0, 1}, {100, 100, 0, 1}, {101, 1, 0, 1},
                        {-1, 1, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CurrentSetFromStored(c.stored), c.set) << c.stored;
    EXPECT_EQ(ParityIndexFromStored(c.stored), c.parity) << c.stored;
    EXPECT_EQ(EmulatorListFromStored(c.stored), c.list) << c.stored;
  }
  EXPECT_EQ(WindowColourFromStored(0), kButtonFaceColour);
  EXPECT_EQ(WindowColourFromStored(0x123456), 0x123456u);
  EXPECT_EQ(SendingModeFromStored(0), 1);
  EXPECT_EQ(SendingModeFromStored(5), 5);
  EXPECT_EQ(SendingModeFromStored(6), 1);
}

TEST(GlobalSettingsRecord, WindowPositionPacking) {
  EXPECT_EQ(PackWindowPosition(100, 50), 0x00640032);
  EXPECT_EQ(PackWindowPosition(-8, -8), 0x00010001);  // negative edges stored as 1
  EXPECT_EQ(PackWindowPosition(1920 * 2 + 10, 3), static_cast<int32_t>(0x0F0A0003));
  const WindowPosition p = UnpackWindowPosition(PackWindowPosition(3850, 700));
  EXPECT_EQ(p.left, 3850);
  EXPECT_EQ(p.top, 700);
}

}  // namespace
}  // namespace lorvex
