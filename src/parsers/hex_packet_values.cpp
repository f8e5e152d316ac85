/*
 * Holds the out-of-line parts of the HEX packet rules: decoding packet text into bytes, rounding
 * float products, and rendering a cut value as decimal or hex text. DecodeHexText fills the byte
 * buffer that the inline matchers read, ExtractHexValue relies on RoundHalfEven, and the
 * formatters render the HexValue it produces.
 */
#include "parsers/hex_packet_values.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace lorvex {

namespace {

// Any other character, including a space in a digit slot, decodes as 0 instead of failing.
uint8_t Nibble(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  return 0;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::size_t DecodeHexText(std::string_view text, std::span<uint8_t> out) {
  std::size_t index = 0;
  const std::size_t room = out.size();
  std::size_t i = 0;
  const std::size_t n = text.size();
  // Whole groups of three: high nibble, low nibble, separator.
  for (; i + 3 <= n && index < room; i += 3) {
    out[index] = static_cast<uint8_t>(Nibble(text[i]) << 4 | Nibble(text[i + 1]));
    ++index;
  }
  // A last group without its separator is decoded but not counted.
  if (index < room && i < n) {
    uint8_t b = static_cast<uint8_t>(Nibble(text[i]) << 4);
    if (i + 1 < n) b = static_cast<uint8_t>(b | Nibble(text[i + 1]));
    out[index] = b;
  }
  return index;
}

bool RoundHalfEven(double x, int64_t& out) {
  if (std::isnan(x)) return false;
  const double r = std::nearbyint(x);  // default rounding: to nearest, ties to even
  // The negated test also rejects infinities; 2^63 itself is excluded because it does not fit in
  // int64.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return false;
  out = static_cast<int64_t>(r);
  return true;
}

std::size_t FormatHexValueText(const HexValue& v, char* buf) {
  if (v.isFloat) {
    if (v.floatFailed) {
      std::memcpy(buf, "NO", 2);
      return 2;
    }
    // Uses 15 significant digits in general form; buf + 31 stays inside the 32-char buffer the
    // caller provides.
    const auto r = std::to_chars(buf, buf + 31, v.floatValue, std::chars_format::general, 15);
    return static_cast<std::size_t>(r.ptr - buf);
  }
  const auto r = std::to_chars(buf, buf + 31, v.value);
  return static_cast<std::size_t>(r.ptr - buf);
}

std::size_t FormatHexCellText(const HexParamSettings& p, const HexValue& v, char* buf) {
  return FormatHexCellDigits(v, static_cast<std::size_t>(BytesUsedByType(p.type)) * 2, buf);
}

std::size_t FormatHexCellDigits(const HexValue& v, std::size_t digits, char* buf) {
  // Digits run from the most significant nibble down. Example: raw 0x1A2B with 4 digits gives
  // "1A2B".
  for (std::size_t i = 0; i < digits; ++i)
    buf[i] = kHexDigits[(v.raw >> (4 * (digits - 1 - i))) & 0xF];
  return digits;
}


}  // namespace lorvex
