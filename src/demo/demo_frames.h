#pragma once
// What the demo device sends by itself and the checksums of its protocols:
// the position sentence (once a second), the telemetry frame (ten times a
// second) and the CRC-16/MODBUS that the telemetry frames and the Modbus
// answers carry. Plain functions of their inputs, so tests pin every byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/time_stamp.h"

namespace lorvex {

// CRC-16/MODBUS: register 0xFFFF, reflected polynomial 0xA001, no final XOR.
// Sent low byte first.
uint16_t DemoCrc16(const uint8_t* bytes, std::size_t n);
// Appends the CRC of all bytes so far, low byte first.
void AppendDemoCrc16(std::vector<uint8_t>& frame);

// The checksum of a position sentence: XOR of the characters between '$' and
// '*' (both excluded).
uint8_t SentenceChecksum(const std::string& body);

// A fix in degrees (north and east positive) and metres above sea level.
struct DemoPosition {
  double latitude = 0.0;
  double longitude = 0.0;
  double altitude = 0.0;
};

// Where the demo device is at the given time: a slow circle, so the numbers
// move from one sentence to the next.
DemoPosition DemoPositionAt(TimeStamp now);

// "$GPGGA,hhmmss.00,ddmm.mmmm,N,dddmm.mmmm,E,1,08,0.9,aaa.a,M,0.0,M,,*CS\r\n"
// with the time of day of now (decimal point whatever the locale).
std::string PositionSentence(TimeStamp now, const DemoPosition& position);

// The telemetry frame: header AA 55, the counter (16 bits), two signed
// 16-bit values, all little-endian, then the CRC-16/MODBUS of the eight
// bytes before it, low byte first: ten bytes.
inline constexpr uint8_t kTelemetryHeader[2] = {0xAA, 0x55};
inline constexpr std::size_t kTelemetryFrameSize = 10;
std::vector<uint8_t> TelemetryFrame(uint16_t counter, int16_t first, int16_t second);
// The two values of frame number counter: a sine of period 64 frames with
// amplitude 1000, and a sawtooth from -500 to 499 of period 100 frames.
int16_t TelemetrySine(uint16_t counter);
int16_t TelemetrySawtooth(uint16_t counter);

}  // namespace lorvex
