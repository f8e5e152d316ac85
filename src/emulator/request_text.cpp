/*
 * Converts a request's bytes to the request row's text and back: RequestDisplayText gives ASCII
 * bytes as they are or each byte as two upper-case digits and a blank, and RequestBytesFromText
 * reads such text into the caller's buffer.
 */
#include "emulator/request_text.h"

#include <algorithm>

#include "core/display_tables.h"

namespace lorvex {
namespace {

constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

}  // namespace

void AppendHexByte(std::string& out, uint8_t b) {
  // High nibble first, so 0xF3 gives 'F' and then '3'.
  out.push_back(kUpperHexDigits[b >> 4]);
  out.push_back(kUpperHexDigits[b & 0x0F]);
}

std::string RequestDisplayText(std::span<const uint8_t> bytes, bool hex) {
  if (!hex) return std::string(bytes.begin(), bytes.end());
  std::string text;
  text.reserve(bytes.size() * 3);
  for (const uint8_t b : bytes) {
    AppendHexByte(text, b);
    text.push_back(' ');
  }
  return text;
}

std::size_t RequestBytesFromText(std::string_view text, bool hex, std::span<uint8_t> out) {
  if (!hex) {
    const std::size_t n = std::min(text.size(), out.size());
    std::copy_n(text.begin(), n, out.begin());
    return n;
  }
  std::size_t count = 0;
  // Both digits of a pair must be present: "01 02 F" (7 characters) yields 0x01 and 0x02, then at
  // 6 the test 7 < 7 fails and the count is 2.
  for (std::size_t at = 0; at + 1 < text.size() && count < out.size(); at += 3) {
    out[count++] = static_cast<uint8_t>(HexDigitValue(text[at]) * 16 + HexDigitValue(text[at + 1]));
  }
  return count;
}

}  // namespace lorvex
