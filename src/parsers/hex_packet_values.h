#pragma once
// The pure rules of the HEX parser: turning a packet's HEX text into bytes,
// testing a parameter against the packet, cutting its value out and testing a
// value against a colour zone. No state; the engine (HexParser) calls these
// for every parameter of every enabled list.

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

// Whether the parameter takes the packet of `port` whose K bytes are `bytes`.
bool HexParamMatches(const HexParamSettings& p, uint8_t port, const uint8_t* bytes,
                     std::size_t k);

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

// Only for a parameter that matched (all its positions lie below K).
HexValue ExtractHexValue(const HexParamSettings& p, const uint8_t* bytes);

// Writes the value text (decimal, or for float m x f in the shortest general
// form, or "NO") into buf; returns its length. buf holds at least 32 chars.
std::size_t FormatHexValueText(const HexValue& v, char* buf);
// Upper-case hex digits of the bytes read: 2, 4, 6 or 8 digits by type.
std::size_t FormatHexCellText(const HexParamSettings& p, const HexValue& v, char* buf);

// Zone s (0..3) of the parameter contains v. With both bounds in use and
// lower > upper the zone is everything outside the open interval (upper, lower).
bool HexZoneContains(const HexParamSettings& p, int zone, int64_t v);

// Rounds to the nearest integer, ties to the even neighbour; false when x is
// not a number or outside the int64 range.
bool RoundHalfEven(double x, int64_t& out);

}  // namespace lorvex
