/*
 * Turns the texts of the settings window's edits into values. Each edit gets a key filter and a
 * length limit, and the parsers return no value for any text they refuse, so callers keep the
 * stored value. Every parser reads its digits through DigitsValue into 64 bits; ParseDigits and
 * ParseZoneBound then narrow the result to the 32-bit range and ParseMaskDecimal to a byte.
 * HexByteText goes the other way and writes a byte as two digits.
 */
#include "parsers/hex_param_fields.h"

#include <limits>

#include "parsers/hex_param_settings.h"

namespace lorvex {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Only called after IsHexDigit has passed, so anything that is neither a digit nor a lower-case
// letter here is one of 'A'..'F'.
int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Digits only, as a 64-bit number; none when empty, not all digits or too long
// for 64 bits (the callers' limits are far below).
std::optional<int64_t> DigitsValue(std::string_view text) {
  // Eighteen digits stay below the int64 limit, which has 19, so the loop cannot overflow. An
  // empty text is refused, so "" never reads as 0.
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

bool AcceptsKey(HexParamEdit edit, char key) {
  if (key == kBackspaceKey) return true;
  switch (edit) {
    case HexParamEdit::kName:
      return true;
    case HexParamEdit::kMaskHex:
      return IsHexDigit(key);
    case HexParamEdit::kZoneBound:
      return IsDigit(key) || key == '-';
    default:
      return IsDigit(key);
  }
}

std::size_t MaxLength(HexParamEdit edit) {
  switch (edit) {
    case HexParamEdit::kName:
      return HexParamSettings::kNameEditLimit;
    case HexParamEdit::kPosition:
    case HexParamEdit::kFixedLength:
      return 4;
    case HexParamEdit::kMultiplier:
      return 9;
    case HexParamEdit::kMaskDecimal:
      return 3;
    case HexParamEdit::kMaskHex:
      return 2;
    case HexParamEdit::kZoneBound:
      return 11;
  }
  // Reached only for a value outside the enum, and a limit of 0 lets no text through.
  return 0;
}

std::optional<int32_t> ParseDigits(std::string_view text, std::size_t maxDigits) {
  // Leading zeros count towards maxDigits: with a limit of 3, "007" gives 7 but "0007" is refused.
  if (text.size() > maxDigits) return std::nullopt;
  const auto value = DigitsValue(text);
  if (!value || *value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(*value);
}

std::optional<uint8_t> ParseMaskDecimal(std::string_view text) {
  const auto value = ParseDigits(text, MaxLength(HexParamEdit::kMaskDecimal));
  // "256" passes the three-digit limit and is refused here; "255" gives 255.
  if (!value || *value > 255) return std::nullopt;
  return static_cast<uint8_t>(*value);
}

std::optional<uint8_t> ParseMaskHex(std::string_view text) {
  // For example, "aF" gives 10*16 + 15 = 175; a single digit or a three-character text is refused.
  if (text.size() != 2 || !IsHexDigit(text[0]) || !IsHexDigit(text[1])) return std::nullopt;
  return static_cast<uint8_t>(HexDigitValue(text[0]) * 16 + HexDigitValue(text[1]));
}

std::optional<int32_t> ParseZoneBound(std::string_view text) {
  // Eleven characters fit "-2147483648". A lone "-" leaves no digits and is refused, and the
  // 64-bit result is range-checked, so "-2147483649" fails.
  if (text.size() > MaxLength(HexParamEdit::kZoneBound)) return std::nullopt;
  const bool negative = !text.empty() && text.front() == '-';
  const auto magnitude = DigitsValue(negative ? text.substr(1) : text);
  if (!magnitude) return std::nullopt;
  const int64_t value = negative ? -*magnitude : *magnitude;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string HexByteText(uint8_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  // For 0xAB, the high nibble 10 gives 'A' and the low nibble 11 gives 'B'.
  return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

}  // namespace lorvex
