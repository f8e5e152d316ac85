/*
 * Formats what the demo device sends unasked and the checksums it uses. It builds a GGA position
 * sentence from a slowly circling fix, a ten-byte telemetry frame from a counter with a sine and a
 * sawtooth, and the CRC carried by telemetry and Modbus answers. Numbers are formatted with
 * integer arithmetic and snprintf, so no decimal separator depends on the locale.
 */
#include "demo/demo_frames.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace lorvex {
namespace {

// "4807.0380" for 48.1173 degrees: whole degrees, then minutes with four
// decimals, written without the locale.
std::string DegreesMinutes(double degrees, int degreeDigits) {
  const double whole = std::floor(degrees);
  const double minutes = (degrees - whole) * 60.0;
  // Minutes are rounded once to ten-thousandths and then split: 48.1173 gives 7.038 minutes, which
  // is 70380, printed as 07 and 0380.
  const long long tenThousandths = std::llround(minutes * 10000.0);
  const long long wholeMinutes = tenThousandths / 10000;
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld%02lld.%04lld", degreeDigits,
                static_cast<long long>(whole), wholeMinutes, tenThousandths % 10000);
  return text;
}

// "545.4": one decimal, without the locale.
std::string OneDecimal(double value) {
  const long long tenths = std::llround(value * 10.0);
  char text[32];
  // The sign is written separately because the integer part may be 0: -0.25 rounds to -3 tenths
  // and prints as -0.3.
  std::snprintf(text, sizeof text, "%s%lld.%lld", tenths < 0 ? "-" : "", std::llabs(tenths) / 10,
                std::llabs(tenths) % 10);
  return text;
}

}  // namespace

uint16_t DemoCrc16(const uint8_t* bytes, std::size_t n) {
  uint16_t crc = 0xFFFF;
  for (std::size_t i = 0; i < n; ++i) {
    crc = static_cast<uint16_t>(crc ^ bytes[i]);
    for (int bit = 0; bit < 8; ++bit) {
      // Each byte shifts the register right eight times, XORing the reflected polynomial whenever
      // a 1 bit drops out.
      crc = (crc & 1u) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001u)
                       : static_cast<uint16_t>(crc >> 1);
    }
  }
  return crc;
}

void AppendDemoCrc16(std::vector<uint8_t>& frame) {
  const uint16_t crc = DemoCrc16(frame.data(), frame.size());
  frame.push_back(static_cast<uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
}

uint8_t SentenceChecksum(const std::string& body) {
  uint8_t sum = 0;
  for (const char c : body) sum = static_cast<uint8_t>(sum ^ static_cast<uint8_t>(c));
  return sum;
}

DemoPosition DemoPositionAt(TimeStamp now) {
  // One turn of a circle of about 200 m every ten minutes.
  const double seconds = now * 86400.0;
  // now counts days, so seconds wrap every 600 s into one turn. Latitude swings 0.0009 degrees and
  // longitude 0.0013, about the same distance at this latitude, while the altitude moves 3 m twice
  // per turn.
  const double angle = std::fmod(seconds, 600.0) / 600.0 * 2.0 * std::numbers::pi;
  return DemoPosition{.latitude = 48.1173 + 0.0009 * std::sin(angle),
                      .longitude = 11.5167 + 0.0013 * std::cos(angle),
                      .altitude = 545.4 + 3.0 * std::sin(2.0 * angle)};
}

std::string PositionSentence(TimeStamp now, const DemoPosition& position) {
  const DateTimeParts t = DecodeTimeStamp(now);
  char time[48];
  // Hundredths of a second come from the milliseconds by truncation: 456 ms gives 45.
  std::snprintf(time, sizeof time, "%02d%02d%02d.%02d", t.hour, t.minute, t.second,
                t.millisecond / 10);
  const double lat = position.latitude;
  const double lon = position.longitude;
  const std::string body = "GPGGA," + std::string(time) + "," +
                           DegreesMinutes(std::fabs(lat), 2) + (lat < 0 ? ",S," : ",N,") +
                           DegreesMinutes(std::fabs(lon), 3) + (lon < 0 ? ",W," : ",E,") +
                           "1,08,0.9," + OneDecimal(position.altitude) + ",M,0.0,M,,";
  char checksum[8];
  // The checksum covers the body only, without the '$', printed as two uppercase hex digits.
  std::snprintf(checksum, sizeof checksum, "*%02X\r\n", SentenceChecksum(body));
  return "$" + body + checksum;
}

std::vector<uint8_t> TelemetryFrame(uint16_t counter, int16_t first, int16_t second) {
  // The casts keep the two's complement bits: -500 becomes 0xFE0C, sent as 0C FE.
  const auto u1 = static_cast<uint16_t>(first);
  const auto u2 = static_cast<uint16_t>(second);
  std::vector<uint8_t> frame{kTelemetryHeader[0],
                             kTelemetryHeader[1],
                             static_cast<uint8_t>(counter & 0xFF),
                             static_cast<uint8_t>(counter >> 8),
                             static_cast<uint8_t>(u1 & 0xFF),
                             static_cast<uint8_t>(u1 >> 8),
                             static_cast<uint8_t>(u2 & 0xFF),
                             static_cast<uint8_t>(u2 >> 8)};
  AppendDemoCrc16(frame);
  return frame;
}

int16_t TelemetrySine(uint16_t counter) {
  const double angle = static_cast<double>(counter % 64) / 64.0 * 2.0 * std::numbers::pi;
  return static_cast<int16_t>(std::lround(1000.0 * std::sin(angle)));
}

int16_t TelemetrySawtooth(uint16_t counter) {
  // Counter 37 gives 370 - 500 = -130, and counter 99 gives 490, the highest value.
  return static_cast<int16_t>(counter % 100 * 10 - 500);
}

}  // namespace lorvex
