#pragma once
// Expected bytes of the HEX parser settings records, written straight from the
// layout tables and independent of the production field writers, and values
// with a distinct non-default value in every field.

#include <cstddef>
#include <cstdint>

#include "config/config_test_bytes.h"
#include "parsers/hex_list_settings.h"

namespace lorvex::test {

inline void Le64(Bytes& b, std::size_t off, uint64_t v) {
  for (std::size_t i = 0; i < 8; ++i) b.at(off + i) = static_cast<uint8_t>(v >> (8 * i));
}

// A parameter in which no two fields hold the same value; `seed` tells
// parameters apart.
inline HexParamSettings DistinctParam(uint8_t seed) {
  HexParamSettings p;
  for (std::size_t i = 0; i < 16; ++i) {
    p.maskUsed[i] = i % 3 == 0;
    p.mask[i] = static_cast<uint8_t>(0x30 + i + seed);
  }
  p.reserved16 = 0xA1;
  p.reserved33 = 0xA2;
  p.enabled = true;
  p.name = "Temp \xC0" + std::to_string(seed);
  p.positions = {101, 202, 303, 404 + seed};
  p.type = 6;
  p.fixedLength = true;
  p.reserved118 = {0xA3, 0xA4};
  p.length = 77;
  p.rowColour = 0x00123456;
  p.graphUpper = 0x0102030405060708;
  p.graphLower = -5'000'000'000;
  p.zoneFlags = 0x0F5A;
  p.zones = {HexZone{11, -11}, HexZone{22, -22}, HexZone{33, -33}, HexZone{44, -44}};
  p.sourcePort = 7;
  p.multigraphFlags = 0x81;
  p.sourceWordHigh = 0xBEEF;
  p.multigraph = {1001, 1002, 1003, 0x00AB0000, 1005};
  p.multiplier = 1000;
  p.barCentre = -250;
  p.reserved212 = {0xA5, 0xA6, 0xA7, 0xA8};
  return p;
}

inline Bytes DistinctParamBytes(uint8_t seed) {
  Bytes b(216, 0);
  for (std::size_t i = 0; i < 16; ++i) {
    b[i] = i % 3 == 0 ? 1 : 0;
    b[17 + i] = static_cast<uint8_t>(0x30 + i + seed);
  }
  b[16] = 0xA1;
  b[33] = 0xA2;
  b[34] = 1;
  Str(b, 35, "Temp \xC0" + std::to_string(seed));
  Le32(b, 100, 101);
  Le32(b, 104, 202);
  Le32(b, 108, 303);
  Le32(b, 112, 404u + seed);
  b[116] = 6;
  b[117] = 1;
  b[118] = 0xA3;
  b[119] = 0xA4;
  Le32(b, 120, 77);
  Le32(b, 124, 0x00123456);
  Le64(b, 128, 0x0102030405060708);
  Le64(b, 136, static_cast<uint64_t>(int64_t{-5'000'000'000}));
  Le32(b, 144, 0x0F5A);
  for (uint32_t z = 0; z < 4; ++z) {
    Le32(b, 148 + 8 * z, 11 * (z + 1));
    Le32(b, 152 + 8 * z, static_cast<uint32_t>(-11 * static_cast<int32_t>(z + 1)));
  }
  Le32(b, 180, 0xBEEF8107);
  Le32(b, 184, 1001);
  Le32(b, 188, 1002);
  Le32(b, 192, 1003);
  Le32(b, 196, 0x00AB0000);
  Le32(b, 200, 1005);
  Le32(b, 204, 1000);
  Le32(b, 208, static_cast<uint32_t>(-250));
  b[212] = 0xA5;
  b[213] = 0xA6;
  b[214] = 0xA7;
  b[215] = 0xA8;
  return b;
}

}  // namespace lorvex::test
