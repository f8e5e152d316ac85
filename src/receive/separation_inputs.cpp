/*
 * Pure rules behind the separation edits: key filters, parsers that turn edit text into a value or
 * nullopt, the focus-lost fix-up of the byte edits and the up/down steps of the pause and
 * byte-count fields.
 */
#include "receive/separation_inputs.h"

#include <algorithm>

#include "core/display_tables.h"

namespace lorvex {
namespace {

constexpr char kBackspace = '\b';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Digits only, with a length of 1 to maxDigits.
std::optional<int32_t> DigitsValue(std::string_view text, std::size_t maxDigits) {
  // A text of at most 7 digits stays at or below 9,999,999, so the int32 accumulator cannot
  // overflow.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  int32_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

bool HexByteEditAcceptsKey(char key) { return key == kBackspace || IsHexDigit(key); }

bool DigitEditAcceptsKey(char key) { return key == kBackspace || IsDigit(key); }

std::optional<uint8_t> HexByteEditValue(std::string_view text) {
  // Only the length is checked here; each character's value comes from HexDigitValue, so "0D"
  // gives 13.
  if (text.size() != 2) return std::nullopt;
  return static_cast<uint8_t>(HexDigitValue(text[0]) * 16 + HexDigitValue(text[1]));
}

std::string HexByteHint(uint8_t value) { return "Dec: " + std::to_string(value); }

std::string HexByteTextOnFocusLost(std::string_view text, std::string_view textAtFocusGained) {
  if (text.empty()) return std::string(textAtFocusGained);
  // A single digit such as "A" becomes "0A".
  if (text.size() == 1) return "0" + std::string(text);
  return std::string(text);
}

std::optional<int32_t> PauseEditValue(std::string_view text) { return DigitsValue(text, 7); }

std::optional<int32_t> ByteCountEditValue(std::string_view text) { return DigitsValue(text, 4); }

int32_t StepPause(int32_t value, bool up) {
  if (up) {
    if (value < 10) {
      value += 1;
    } else if (value < 100) {
      value += 5;
    } else if (value < 1'000) {
      value += 50;
    } else if (value < 10'000) {
      value += 500;
    } else if (value < 100'000) {
      value += 5'000;
    } else if (value < 1'000'000) {
      value += 50'000;
    }
    // At or above 1,000,000 no step is added, and the cap cuts an overshoot: 999,999 up gives
    // 1,049,999, then 999,999.
    return std::min(value, 999'999);
  }
  // Lifting 999,999 to 1,000,000 first makes the downward step land on a round value: 1,000,000 -
  // 50,000 = 950,000.
  if (value == 999'999) value = 1'000'000;
  if (value <= 0) return value;
  // The step comes from the band of the current value, so 9 goes up to 10 but 10 goes down to 5.
  if (value < 10) return value - 1;
  if (value < 100) return value - 5;
  if (value < 1'000) return value - 50;
  if (value < 10'000) return value - 500;
  if (value < 100'000) return value - 5'000;
  return value - 50'000;
}

int32_t StepByteCount(int32_t value, bool up) {
  return std::clamp(value + (up ? 1 : -1), 0, kByteCountEditMax);
}

}  // namespace lorvex
