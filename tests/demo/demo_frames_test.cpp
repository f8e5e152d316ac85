// What the demo device sends by itself, and the checksums of its protocols.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demo/demo_answers.h"
#include "demo/demo_frames.h"
#include "send/checksum_markers.h"

namespace lorvex {
namespace {

TEST(DemoFrames, CrcIsTheOneOfTheSumMbusMarker) {
  const std::string check = "123456789";
  const auto* bytes = reinterpret_cast<const uint8_t*>(check.data());
  // 0x4B37 is the published check value of CRC-16/MODBUS over "123456789".
  EXPECT_EQ(DemoCrc16(bytes, check.size()), 0x4B37);
  const std::vector<uint8_t> request = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
  EXPECT_EQ(DemoCrc16(request.data(), request.size()), 0x0A84);
  for (const int counter : {0, 1, 63, 255, 256, 65535}) {
    const std::vector<uint8_t> frame = TelemetryFrame(static_cast<uint16_t>(counter), -1, 32767);
    // For counters across the whole 16-bit range, the device's CRC must equal the checksum
    // marker's Crc16Modbus over the first eight frame bytes.
    EXPECT_EQ(DemoCrc16(frame.data(), 8), Crc16Modbus(frame.data(), 8));
  }
}

TEST(DemoFrames, TelemetryFrameIsHeaderCounterTwoValuesAndCrcLowByteFirst) {
  const std::vector<uint8_t> frame = TelemetryFrame(0x0102, -2, 1000);
  const uint16_t crc = DemoCrc16(frame.data(), 8);
  // The counter 0x0102 and the values -2 and 1000 are each written low byte first: 02 01, FE FF
  // and E8 03.
  const std::vector<uint8_t> expected = {0xAA, 0x55, 0x02, 0x01, 0xFE, 0xFF, 0xE8, 0x03,
                                         static_cast<uint8_t>(crc & 0xFF),
                                         static_cast<uint8_t>(crc >> 8)};
  EXPECT_EQ(frame, expected);
  ASSERT_EQ(frame.size(), kTelemetryFrameSize);
  // The whole frame, CRC included, leaves a CRC of 0: how a receiver checks it.
  EXPECT_EQ(DemoCrc16(frame.data(), frame.size()), 0);
  EXPECT_EQ(TelemetrySine(0), 0);
  EXPECT_EQ(TelemetrySine(16), 1000);
  EXPECT_EQ(TelemetrySine(48), -1000);
  // The sawtooth climbs from -500 at counter 0 to 490 at 99 and starts over at 100.
  EXPECT_EQ(TelemetrySawtooth(0), -500);
  EXPECT_EQ(TelemetrySawtooth(99), 490);
  EXPECT_EQ(TelemetrySawtooth(100), -500);
}

TEST(DemoFrames, PositionSentenceCarriesTimePositionAndItsChecksum) {
  // The textbook sentence and its checksum.
  EXPECT_EQ(SentenceChecksum("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
            0x47);
  const TimeStamp t = EncodeTimeStamp(2026, 12, 15, 9, 5, 7, 250);
  const std::string s = PositionSentence(t, {.latitude = 48.1173, .longitude = -11.5,
                                             .altitude = 545.44});
  // 09:05:07.250 is written as 090507.25. Latitude 48.1173 becomes 48 degrees and 07.0380 minutes,
  // and longitude -11.5 becomes 01130.0000 with W for the minus sign.
  EXPECT_EQ(s.substr(0, s.size() - 5),
            "$GPGGA,090507.25,4807.0380,N,01130.0000,W,1,08,0.9,545.4,M,0.0,M,,");
  char tail[8];
  // The checksum covers the text between '$' and '*'. The last five characters are '*', two hex
  // digits and CR LF.
  std::snprintf(tail, sizeof tail, "*%02X\r\n", SentenceChecksum(s.substr(1, s.size() - 6)));
  EXPECT_EQ(s.substr(s.size() - 5), tail);
  // The position moves over time.
  const DemoPosition a = DemoPositionAt(t);
  const DemoPosition b = DemoPositionAt(t + 30.0 / 86400.0);
  // substr(17) skips "$GPGGA," and the time field, which are equal here because both sentences use
  // t, so only the moved position is compared.
  EXPECT_NE(PositionSentence(t, a).substr(17), PositionSentence(t, b).substr(17));
}

}  // namespace
}  // namespace lorvex
