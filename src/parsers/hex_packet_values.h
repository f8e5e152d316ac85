#pragma once
// The pure rules of the HEX parser: turning a packet's HEX text into bytes,
// testing a parameter against the packet, cutting its value out and testing a
// value against a colour zone. No state; the engine (HexParser) calls these
// for every parameter of every enabled list.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "parsers/hex_param_settings.h"

namespace lorvex {

// Decodes a HEX text ("XX " per byte) into out: at 1-based position p, p mod 3
// = 1 is the high nibble, p mod 3 = 2 the low nibble of the byte at the
// current index and p mod 3 = 0 advances the index. Returns K, the final
// index: "01 02 03 " gives 3, "01 02 03" gives 2 (its third byte is decoded
// but not counted). Any character other than a hex digit counts as 0. Text
// beyond the room of out is ignored.
std::size_t DecodeHexText(std::string_view text, std::span<uint8_t> out);


// A value cut out of a matching packet.
struct HexValue {
  int64_t value = 0;
  // What decides whether the value changed: the value itself, or for float
  // the raw 32-bit pattern.
  int64_t changeKey = 0;
  bool isFloat = false;
  double floatValue = 0.0;  // m x f for float
  bool floatFailed = false;  // not a number or outside int64: text "NO", value 0
  uint32_t raw = 0;          // the bytes read, b_0 the least significant
};


// Rounds to the nearest integer, ties to the even neighbour; false when x is
// not a number or outside the int64 range.
bool RoundHalfEven(double x, int64_t& out);

// BytesUsedByType inline: this runs for every parameter of every packet.
inline int TypeBytes(uint8_t type) {
  constexpr int kBytes[8] = {1, 1, 2, 2, 4, 4, 4, 3};
  return type < 8 ? kBytes[type] : 1;
}

// The mask indices a packet of K bytes does not reach, as two 64-bit words
// with 0xFF in each byte lane i (1 <= i < 16, i >= K). Index 0 is never
// beyond: an empty packet compares with the byte left over from an earlier one.
struct HexBeyondMask {
  uint64_t low = 0;
  uint64_t high = 0;
};
inline HexBeyondMask BeyondMaskFor(std::size_t k) {
  HexBeyondMask m;
  const std::size_t first = k < 1 ? 1 : k;
  for (std::size_t i = first; i < HexParamSettings::kMaskBytes; ++i) {
    if (i < 8) m.low |= uint64_t{0xFF} << (8 * i); else m.high |= uint64_t{0xFF} << (8 * (i - 8));
  }
  return m;
}

namespace hex_detail {
// The lanes of BeyondMaskFor put byte i at bits 8i; the flags are one byte each.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(bool) == 1);
inline uint64_t Load8(const void* p) {
  uint64_t v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
}  // namespace hex_detail

// What the match test and the value cut read of one parameter, packed into
// one cache line: made from the settings once, used for every packet.
struct HexParamMatcher {
  uint64_t used0 = 0;  // 0xFF in lane i when mask byte i (0..7) is compared
  uint64_t used1 = 0;  // lanes 8..15
  uint64_t mask0 = 0;
  uint64_t mask1 = 0;
  std::array<uint32_t, 4> pos{};  // unused positions repeat pos[0]
  uint32_t minK = 0;       // every position the type uses lies below K
  int32_t length = -1;     // the fixed length, or -1 for any length
  int32_t multiplier = 0;
  uint8_t type = 0;        // a damaged type byte reads as uint8
  uint8_t bytes = 1;       // bytes the type uses
  uint8_t port = 0;
  bool live = false;       // enabled, and no position below zero
};

inline HexParamMatcher MakeHexParamMatcher(const HexParamSettings& p) {
  using hex_detail::Load8;
  HexParamMatcher m;
  m.used0 = Load8(p.maskUsed.data()) * 0xFF;
  m.used1 = Load8(p.maskUsed.data() + 8) * 0xFF;
  m.mask0 = Load8(p.mask.data()) & m.used0;
  m.mask1 = Load8(p.mask.data() + 8) & m.used1;
  m.type = p.type < 8 ? p.type : 0;
  m.bytes = static_cast<uint8_t>(TypeBytes(p.type));
  m.port = p.sourcePort;
  m.multiplier = p.multiplier;
  m.length = p.fixedLength ? (p.length < 0 ? -2 : p.length) : -1;  // -2 never matches
  m.live = p.enabled;
  for (std::size_t i = 0; i < 4; ++i) {
    const int32_t pos = p.positions[i < m.bytes ? i : 0];
    if (pos < 0) m.live = false;
    m.pos[i] = static_cast<uint32_t>(pos);
    if (i < m.bytes && pos >= 0) m.minK = std::max(m.minK, static_cast<uint32_t>(pos) + 1);
  }
  return m;
}

// Whether the parameter takes the packet of `port` whose K bytes are `bytes`;
// at least 16 bytes must be readable at `bytes` whatever K is. `beyond` is
// BeyondMaskFor(k), made once per packet.
inline bool HexParamMatches(const HexParamMatcher& m, uint8_t port, const uint8_t* bytes,
                            std::size_t k, const HexBeyondMask& beyond) {
  using hex_detail::Load8;
  if (!m.live || m.port != port || k < m.minK) return false;
  if (m.length != -1 && static_cast<std::size_t>(m.length) != k) return false;
  // A used byte fails when it differs from the mask byte or lies beyond K.
  const uint64_t bad0 = ((Load8(bytes) & m.used0) ^ m.mask0) | (beyond.low & m.used0);
  const uint64_t bad1 = ((Load8(bytes + 8) & m.used1) ^ m.mask1) | (beyond.high & m.used1);
  return (bad0 | bad1) == 0;
}
inline bool HexParamMatches(const HexParamSettings& p, uint8_t port, const uint8_t* bytes,
                            std::size_t k) {
  return HexParamMatches(MakeHexParamMatcher(p), port, bytes, k, BeyondMaskFor(k));
}

// Only for a parameter that matched (all its positions lie below K).
inline HexValue ExtractHexValue(const HexParamMatcher& m, const uint8_t* bytes) {
  HexValue v;
  // Every position is readable (unused ones repeat pos[0]); the lanes the
  // type does not use are masked off.
  const uint32_t all = uint32_t{bytes[m.pos[0]]} | uint32_t{bytes[m.pos[1]]} << 8 |
                       uint32_t{bytes[m.pos[2]]} << 16 | uint32_t{bytes[m.pos[3]]} << 24;
  const uint32_t raw = m.bytes == 4 ? all : all & ((uint32_t{1} << (8 * m.bytes)) - 1);
  v.raw = raw;
  switch (static_cast<HexValueType>(m.type)) {
    case HexValueType::kInt8:
      v.value = static_cast<int8_t>(raw);
      break;
    case HexValueType::kInt16:
      v.value = static_cast<int16_t>(raw);
      break;
    case HexValueType::kInt32:
      v.value = static_cast<int32_t>(raw);
      break;
    case HexValueType::kFloat: {
      v.isFloat = true;
      v.floatValue = static_cast<double>(m.multiplier) *
                     static_cast<double>(std::bit_cast<float>(raw));
      if (!RoundHalfEven(v.floatValue, v.value)) {
        v.floatFailed = true;
        v.value = 0;
      }
      v.changeKey = raw;
      return v;
    }
    default:  // unsigned types
      v.value = raw;
      break;
  }
  v.changeKey = v.value;
  return v;
}
inline HexValue ExtractHexValue(const HexParamSettings& p, const uint8_t* bytes) {
  return ExtractHexValue(MakeHexParamMatcher(p), bytes);
}

// Writes the value text (decimal, or for float m x f in the shortest general
// form, or "NO") into buf; returns its length. buf holds at least 32 chars.
std::size_t FormatHexValueText(const HexValue& v, char* buf);
// Upper-case hex digits of the bytes read: 2, 4, 6 or 8 digits by type.
std::size_t FormatHexCellText(const HexParamSettings& p, const HexValue& v, char* buf);
// The same with the number of digits given (2 per byte the type uses).
std::size_t FormatHexCellDigits(const HexValue& v, std::size_t digits, char* buf);

// Zone s (0..3) of the parameter contains v. With both bounds in use and
// lower > upper the zone is everything outside the open interval (upper, lower).
inline bool HexZoneContains(const HexParamSettings& p, int zone, int64_t v) {
  const bool lowerUsed = (p.zoneFlags & ZoneBoundBit(zone, ZoneBound::kLower)) != 0;
  const bool upperUsed = (p.zoneFlags & ZoneBoundBit(zone, ZoneBound::kUpper)) != 0;
  const HexZone& z = p.zones[static_cast<std::size_t>(zone)];
  const int64_t lo = z.lower;
  const int64_t hi = z.upper;
  if (lowerUsed && upperUsed) return lo <= hi ? (lo <= v && v <= hi) : (v >= lo || v <= hi);
  if (lowerUsed) return v >= lo;
  if (upperUsed) return v <= hi;
  return false;
}

}  // namespace lorvex
