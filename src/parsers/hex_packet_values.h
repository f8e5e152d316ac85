#pragma once
// The pure rules of the HEX parser: turning a packet's HEX text into bytes,
// testing a parameter against the packet, cutting its value out and testing a
// value against a colour zone. No state; the engine (HexParser) calls these
// for every parameter of every enabled list.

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

// Whether the parameter takes the packet of `port` whose K bytes are `bytes`;
// at least 16 bytes must be readable at `bytes` whatever K is.
inline bool HexParamMatches(const HexParamSettings& p, uint8_t port, const uint8_t* bytes,
                     std::size_t k) {
  if (!p.enabled || p.sourcePort != port) return false;
  if (p.fixedLength && (p.length < 0 || static_cast<std::size_t>(p.length) != k)) return false;
  const int used = TypeBytes(p.type);
  for (int i = 0; i < used; ++i) {
    const int32_t pos = p.positions[static_cast<std::size_t>(i)];
    if (pos < 0 || static_cast<std::size_t>(pos) >= k) return false;
  }
  // Without branches: the flags of a typical parameter differ from packet to
  // packet too little to predict. Index 0 is not checked against K (an empty
  // packet compares with the byte left over from an earlier packet).
  unsigned bad = 0;
  for (std::size_t i = 0; i < HexParamSettings::kMaskBytes; ++i) {
    const unsigned differs = bytes[i] != p.mask[i];
    const unsigned beyond = i >= 1 && i >= k;
    bad |= static_cast<unsigned>(p.maskUsed[i]) & (differs | beyond);
  }
  return bad == 0;
}

// Only for a parameter that matched (all its positions lie below K).
inline HexValue ExtractHexValue(const HexParamSettings& p, const uint8_t* bytes) {
  HexValue v;
  const int used = TypeBytes(p.type);
  uint32_t raw = 0;
  for (int i = 0; i < used; ++i)
    raw |= uint32_t{bytes[p.positions[static_cast<std::size_t>(i)]]} << (8 * i);
  v.raw = raw;
  switch (static_cast<HexValueType>(p.type)) {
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
      v.floatValue = static_cast<double>(p.multiplier) *
                     static_cast<double>(std::bit_cast<float>(raw));
      if (!RoundHalfEven(v.floatValue, v.value)) {
        v.floatFailed = true;
        v.value = 0;
      }
      v.changeKey = raw;
      return v;
    }
    default:  // unsigned types, and a damaged type byte read as uint8
      v.value = raw;
      break;
  }
  v.changeKey = v.value;
  return v;
}

// Writes the value text (decimal, or for float m x f in the shortest general
// form, or "NO") into buf; returns its length. buf holds at least 32 chars.
std::size_t FormatHexValueText(const HexValue& v, char* buf);
// Upper-case hex digits of the bytes read: 2, 4, 6 or 8 digits by type.
std::size_t FormatHexCellText(const HexParamSettings& p, const HexValue& v, char* buf);

// Zone s (0..3) of the parameter contains v. With both bounds in use and
// lower > upper the zone is everything outside the open interval (upper, lower).
bool HexZoneContains(const HexParamSettings& p, int zone, int64_t v);

}  // namespace lorvex
