/*
 * Builds the texts of each cell of the 256-code table and keeps the state of a picker. Every text
 * function returns an empty string for a code outside 0..255, and codes 0..31 show their control
 * names. The picker goes from Begin (pick mode on, the edit's first byte as the code) through at
 * most one accepted Click to Result, which yields a pick only once a click has ended pick mode.
 */
#include "tools/ascii_table.h"

#include <array>

namespace lorvex {
namespace {

constexpr std::array<std::string_view, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

bool IsCode(int code) { return code >= 0 && code < kAsciiCodeCount; }

}  // namespace

std::string_view AsciiControlName(int code) {
  return code >= 0 && code < static_cast<int>(kControlNames.size())
             ? kControlNames[static_cast<std::size_t>(code)]
             : std::string_view();
}

std::string AsciiCellText(int code) {
  if (!IsCode(code)) return {};
  const std::string_view name = AsciiControlName(code);
  if (!name.empty()) return std::string(name);
  return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

std::string AsciiBinaryText(int code) {
  if (!IsCode(code)) return {};
  if (code == 0) return "0";
  std::string digits;
  // Prepends each low bit, so digits come out most significant first: 5 gives "1", then "01", then
  // "101".
  for (unsigned v = static_cast<unsigned>(code); v != 0; v >>= 1) {
    digits.insert(digits.begin(), (v & 1u) != 0 ? '1' : '0');
  }
  return digits;
}

std::string AsciiDecText(int code) { return IsCode(code) ? std::to_string(code) : std::string(); }

std::string AsciiHexText(int code) {
  if (!IsCode(code)) return {};
  constexpr char kDigits[] = "0123456789ABCDEF";
  const auto v = static_cast<unsigned>(code);
  // High nibble, then low nibble: 79 (0x4F) gives "4F".
  return {kDigits[v >> 4], kDigits[v & 0xFu]};
}

void AsciiPicker::Begin(std::string_view editText) {
  // The cast through unsigned char keeps bytes above 127 as 128..255 rather than negative, so they
  // stay below kNoAsciiCode.
  picked_ = editText.empty() ? kNoAsciiCode
                             : static_cast<uint16_t>(static_cast<unsigned char>(editText[0]));
  pickMode_ = true;
  pickedText_.clear();
}

bool AsciiPicker::Click(int code) {
  // A click outside pick mode, or on a code outside 0..255, changes nothing, so a second click
  // after a pick is ignored.
  if (!pickMode_ || !IsCode(code)) return false;
  picked_ = static_cast<uint16_t>(code);
  pickedText_ = AsciiCellText(code);
  pickMode_ = false;
  return true;
}

std::optional<AsciiPick> AsciiPicker::Result() const {
  if (pickMode_ || picked_ >= kNoAsciiCode) return std::nullopt;
  return AsciiPick{static_cast<char>(static_cast<unsigned char>(picked_)), pickedText_};
}

}  // namespace lorvex
